#pragma once
// The temporary files the writer puts beside a target: their distinctive
// names, their creation, and the removal of those that a killed writer left
// behind.
//
// A temporary is in use while its writer holds a lock on it, from the moment
// it is used until after it has been renamed onto its target. The writer's
// clean-up removes only temporaries whose lock it can take, and a writer
// that finds its fresh temporary removed before it could lock it makes
// another; so no writer ever loses its temporary to another's clean-up.

#include <sys/types.h>

#include <optional>
#include <string>

namespace kelvora {

// ".<file name>.kelvora-": what the name of every temporary file of `target`
// starts with; six random letters or digits follow. Long names are cut so
// that the whole name stays within NAME_MAX.
std::string TemporaryNamePrefix(const std::string& target);

struct TemporaryFile {
  int fd = -1;
  std::string path;
};

// Creates a new, uniquely named temporary file beside `target` (close on
// exec), locked for as long as a descriptor of it stays open. It gets
// `mode`, else the usual creation mode. Throws IoError. Where the file
// system has no locks the file is made all the same, unlocked.
TemporaryFile CreateTemporaryBeside(const std::string& target, std::optional<mode_t> mode);

// Removes the temporary files of `target` that no open writer holds: left
// behind by a writer that was killed. Nothing else is touched; failures are
// ignored, since the save itself has succeeded.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace kelvora
