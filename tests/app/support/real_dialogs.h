#pragma once
// Answering Qt's own modal dialogs from a test: a step that runs inside the
// dialog's event loop once it is up, as a user's typing would.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace kelvora::testing {

// Runs `step` once a modal widget of type T is up, inside its event loop.
// The wait polls from a timer and never blocks, so that several answers may
// be queued at once for dialogs that open one after another; one that never
// opens is reported after ten seconds.
template <class T>
void WhenModal(std::function<void(T&)> step) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  auto started = std::make_shared<QElapsedTimer>();
  started->start();
  QObject::connect(poll, &QTimer::timeout, [poll, step, started] {
    T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    if (modal == nullptr || !modal->isVisible()) {
      if (started->elapsed() < 10000) return;
      qWarning("no modal dialog opened");
    }
    poll->stop();
    poll->deleteLater();
    if (modal != nullptr && modal->isVisible()) step(*modal);
  });
  poll->start();
}

// Types `name` into the next file dialog's name box and presses Enter.
inline void TypeIntoNextFileDialog(const QString& name) {
  WhenModal<QFileDialog>([name](QFileDialog& dialog) {
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (edit == nullptr) return dialog.reject();
    edit->setFocus();
    QTest::keyClicks(edit, name);
    QTest::keyClick(edit, Qt::Key_Return);
  });
}

// Presses `button` in the next message box and keeps the text it showed.
inline void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* shown) {
  WhenModal<QMessageBox>([button, shown](QMessageBox& box) {
    *shown = box.text();
    QAbstractButton* b = box.button(button);
    if (b == nullptr) return box.reject();
    b->click();
  });
}

}  // namespace kelvora::testing
