#include "kelvora/io_code.h"

#include <cerrno>

#include "kelvora/errors.h"

namespace kelvora {

int IoCodeFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return IoCodeNotDirectory;
    case ENAMETOOLONG:
    case EINVAL:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return 5;
    case EISDIR:
      return IoCodeIsDirectory;
    case EBADF:
      return IoCodeFileNotOpen;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return 101;
    // errno 5 would read as "File access denied"; a device error gets the
    // code Windows gives it instead.
    case EIO:
      return 1117;
    case ELOOP:
      return IoCodeLinkLoop;
    case EPIPE:
      return IoCodeBrokenPipe;
    default:
      return err;
  }
}

void ThrowIoErrorFromErrno(int err) { throw IoError(IoCodeFromErrno(err)); }

}  // namespace kelvora
