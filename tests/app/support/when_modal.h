#pragma once
// Steps a test takes inside a real modal dialog's own event loop.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kelvora::testing {

// Runs `step` once a modal widget of type T is active, inside its loop.
template <class T>
void WhenModal(std::function<void(T&)> step) {
  QTimer::singleShot(0, [step] {
    T* modal = nullptr;
    if (!QTest::qWaitFor([&] {
          modal = qobject_cast<T*>(QApplication::activeModalWidget());
          return modal != nullptr && modal->isVisible();
        })) {
      qWarning("no modal dialog opened");
      return;
    }
    step(*modal);
  });
}

}  // namespace kelvora::testing
