/*
 * Reads and writes the comment file beside a configuration path, turning its bytes into the UTF-8
 * text and encoding a Configuration holds, and back.
 */
#include "configuration_comment.h"

#include <optional>
#include <system_error>
#include <filesystem>

#include "kelvora/comment_file.h"
#include "kelvora/errors.h"
#include "python_errors.h"

namespace kelvora::python {

void ReadComment(Configuration& c, const std::string& path) {
  const std::string commentPath = CommentFileName(path);
  std::optional<std::string> bytes;
  try {
    bytes = ReadCommentFile(commentPath);
  } catch (const KelvoraError& e) {
    ThrowFileError(commentPath, e.what());
  }
  // No file read (an empty optional) decodes just as an empty file does.
  const DecodedText decoded = DecodeText(bytes.value_or(std::string()));
  c.comment = decoded.utf8;
  c.commentEncoding = decoded.encoding;
}

void WriteComment(const Configuration& c, const std::string& path) {
  const std::string commentPath = CommentFileName(path);
  std::error_code error;
  // The error_code overload keeps a failed existence check from throwing; such a path counts as
  // absent, so an empty comment then writes nothing.
  if (c.comment.empty() && !std::filesystem::exists(commentPath, error)) return;
  const EncodedText encoded = EncodeText(c.comment, c.commentEncoding);
  OnPath(commentPath, [&] { WriteCommentFile(commentPath, CommentLines(encoded.bytes)); });
}

}  // namespace kelvora::python
