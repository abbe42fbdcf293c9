#pragma once
// The window's commands that write a file, driven the way a user starts
// them: the tests that check how each writer treats a target run them all
// through one switch.

#include <QString>
#include <QMetaType>
#include <QStringList>

#include "form_harness.h"

namespace kelvora::testing {

enum class Writer { Save, SaveAs, ZeroVelocity, EditorOk, EditorSaveAs, Comment };

// Runs the command of `writer` so that it writes the configuration `config`
// (the comment writer: the comment file beside it). Dialogs are answered
// through the harness; an editor left open by a failed save is closed as
// the user would.
void RunWriter(FormHarness& h, app::TMainForm& form, Writer writer, const QString& config);

// The file `writer` writes for the configuration path `config`.
QString WriterTarget(Writer writer, const QString& config);

// Every entry of `folder`, hidden ones included, by name.
QStringList FolderListing(const QString& folder);

}  // namespace kelvora::testing

Q_DECLARE_METATYPE(kelvora::testing::Writer)
