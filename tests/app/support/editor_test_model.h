#pragma once
// The model the editor's tests open the dialog on, and short ways to reach
// the dialog's controls by their names.

#include <QLineEdit>
#include <QString>
#include <QTest>

#include "app/edit_dialog.h"
#include "app/locale_text.h"
#include "common/model_fixtures.h"
#include "core/model.h"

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

// A number as the user types it in this locale.
inline QString Typed(const char* pointText) {
  return QString::fromLatin1(pointText).replace(QLatin1Char('.'), QChar::fromLatin1(DecimalSeparator()));
}

}  // namespace kelvora::app::testing
