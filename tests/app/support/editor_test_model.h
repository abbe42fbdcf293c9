#pragma once
// The model the editor's tests open the dialog on, short ways to reach the
// dialog's controls by their names, and a way into the editor that the main
// window opens modally.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "app/window/main_window.h"
#include "common/model_fixtures.h"
#include "kelvora/model.h"
#include "scripted_dialogs.h"

namespace kelvora::app::testing {

// 100 slots; taons 1 and 2 present, 3 absent with a stored position and
// velocity; dt 0.002 and eighteen different parameters.
inline Model EditorTestModel() {
  Model m;
  m.TaonCount = 100;
  m.Dt = 0.002L;
  for (int k = 0; k < ParamCount; ++k) m.GroupParams[k] = k + 1.25L;
  const auto place = [&m](int i, bool present, Extended x, Extended y, Extended z, Extended u,
                          Extended v, Extended w) {
    kelvora::testing::PlaceTaon(m, i, x, y, z, u, v, w);
    m.TaonPresent[i] = present ? 1 : 0;
  };
  place(1, true, 1.5L, -2, 3, 0.25L, 5, -6);
  place(2, true, 4.5L, 2, 3, 1.25L, 8, -6);
  place(3, false, 7, 8, 9, 10, 11, 12);
  place(100, true, -1, -2, -3, -4, -5, -6);
  m.CurrentFileName = "/configs/current.kvl";
  return m;
}

inline QLineEdit* BoxOf(TEditDlg& dlg, const QString& name) {
  auto* box = dlg.findChild<QLineEdit*>(name);
  if (box == nullptr) qFatal("no box %s", qPrintable(name));
  return box;
}

// The editor on its own over EditorTestModel(), with scripted dialogs; test
// classes derive from it next to QObject.
class EditorFixture {
 protected:
  // A fresh model, fresh dialogs and a dialog over them.
  void MakeEditor(const std::string& startFilePath) {
    model_ = EditorTestModel();
    dialogs_ = kelvora::testing::ScriptedDialogs();
    dlg_ = std::make_unique<TEditDlg>(model_, dialogs_, startFilePath);
  }
  // Shows the dialog and waits for the window system's repaint.
  void Open() {
    const int paints = dlg_->FormPaintCount();
    dlg_->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg_.get()));
    QTRY_VERIFY(dlg_->FormPaintCount() > paints);
  }
  QLineEdit* Box(const QString& name) { return BoxOf(*dlg_, name); }
  QPushButton* Button(const QString& name) { return dlg_->findChild<QPushButton*>(name); }
  void Press(const QString& name) { Button(name)->click(); }

  Model model_;
  kelvora::testing::ScriptedDialogs dialogs_;
  std::unique_ptr<TEditDlg> dlg_;
};

// Runs `interact` inside the editor's modal loop once the main window's
// editor has been loaded from the model.
inline void WhenEditorOpens(TMainForm& form, std::function<void(TEditDlg&)> interact) {
  const int paints = form.editor()->FormPaintCount();
  QTimer::singleShot(0, &form, [&form, paints, interact] {
    TEditDlg& editor = *form.editor();
    if (!QTest::qWaitFor([&] { return editor.FormPaintCount() > paints; })) {
      qWarning("editor never painted");
    }
    interact(editor);
  });
}

// A number as the user types it in this locale.
inline QString Typed(const char* pointText) {
  return QString::fromLatin1(pointText).replace(QLatin1Char('.'), QChar::fromLatin1(DecimalSeparator()));
}

}  // namespace kelvora::app::testing
