// The window from the keyboard: every menu and item has an access key
// (Alt+F opens File), no two items of a menu share one, the captions stay
// as they were; Tab walks the pages, the listing as one stop, the file
// name, every view and run button and the parameters in a fixed order,
// and Space presses the button Tab reached.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

// The letter after a single '&', lower case; empty without one.
QString AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] != QLatin1Char('&')) return text.mid(i + 1, 1).toLower();
    ++i;
  }
  return QString();
}

// Checks one menu level and the submenus below it; returns the problems.
QStringList KeyProblems(const QString& where, const QList<QAction*>& items) {
  QStringList problems, keys;
  for (const QAction* item : items) {
    if (item->isSeparator() || !item->isVisible()) continue;
    const QString key = AccessKey(item->text());
    if (key.isEmpty()) problems << where + QStringLiteral(": no key for ") + item->text();
    if (keys.contains(key)) problems << where + QStringLiteral(": key shared by ") + item->text();
    keys << key;
    if (item->menu()) problems << KeyProblems(Caption(item->text()), item->menu()->actions());
  }
  return problems;
}

// The control's name as the window knows it: the tab bar stands for the
// page control.
QString FocusName(const QWidget* widget) {
  if (widget == nullptr) return QStringLiteral("<none>");
  if (qobject_cast<const QTabBar*>(widget) && widget->parentWidget()) return widget->parentWidget()->objectName();
  return widget->objectName();
}

QStringList ParameterBoxes() {
  QStringList names;
  for (int group = 1; group <= 3; ++group) {
    for (const char letter : {'A', 'B', 'C', 'D', 'F', 'G'}) {
      names << QStringLiteral("Edit%1%2").arg(QLatin1Char(letter)).arg(group);
    }
  }
  return names;
}

}  // namespace

class KeyboardReachTest : public QObject {
  Q_OBJECT

 private slots:
  void itemsShowTheirKeys_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("marked");
    const char* const rows[][3] = {
        {"File", "New", "&New"},
        {"File", "Open", "&Open"},
        {"File", "Recent", "&Recent"},
        {"File", "Save", "&Save"},
        {"File", "Save As ...", "Save &As ..."},
        {"File", "Save Picture...", "Save &Picture..."},
        {"File", "Exit", "E&xit"},
        {"Edit", "Undo", "&Undo"},
        {"Edit", "Redo", "&Redo"},
        {"View", "Show Images", "Show &Images"},
        {"View", "ShowSpin", "Show&Spin"},
        {"View", "Show Numbers of Points", "Show &Numbers of Points"},
        {"View", "Move to center", "&Move to center"},
        {"View", "Run Plot", "&Run Plot"},
        {"View", "Draw every step", "Draw &every step"},
        {"View", "Draw at display rate", "Draw at &display rate"},
        {"Help", "User Guide", "&User Guide"},
        {"Help", "English Help", "&English Help"},
        {"Help", "Russian Help", "&Russian Help"},
        {"Help", "Poland Help", "&Poland Help"},
        {"Help", "About", "&About"},
    };
    for (const auto& row : rows) {
      QTest::addRow("%s > %s", row[0], row[1]) << row[0] << row[1] << row[2];
    }
  }
  void itemsShowTheirKeys() {
    QFETCH(QString, menu);
    QFETCH(QString, item);
    QFETCH(QString, marked);
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    QAction* action = MenuItem(form, menu, item);
    QVERIFY(action != nullptr);
    QCOMPARE(action->text(), marked);
  }

  void everyMenuHasOneKeyPerItem() {
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    const QList<QAction*> bar = form.menuBar()->actions();
    QStringList captions;
    for (const QAction* menu : bar) captions << menu->text();
    QCOMPARE(captions, (QStringList{"&File", "&Edit", "&View", "&Help"}));
    const QStringList problems = KeyProblems(QStringLiteral("menu bar"), bar);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    // The Taons and Spiral items of Show Images.
    QCOMPARE(Control<QMenu>(form, "Images")->actions().at(0)->text(), QStringLiteral("&Taons"));
    QCOMPARE(Control<QMenu>(form, "Images")->actions().at(1)->text(), QStringLiteral("S&piral"));
  }

  void altKeyOpensItsMenu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("menu");
    QTest::addRow("Alt+F") << int(Qt::Key_F) << "File";
    QTest::addRow("Alt+E") << int(Qt::Key_E) << "Edit";
    QTest::addRow("Alt+V") << int(Qt::Key_V) << "View";
    QTest::addRow("Alt+H") << int(Qt::Key_H) << "Help";
  }
  void altKeyOpensItsMenu() {
    QFETCH(int, key);
    QFETCH(QString, menu);
    FormHarness h;
    app::TMainForm& form = h.CreateShownEasySquare();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTest::keyClick(&form, Qt::Key(key), Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget() != nullptr, 5000);
    auto* opened = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(opened != nullptr);
    QCOMPARE(Caption(opened->title()), menu);
    opened->close();
  }

  void tabWalksTheWindowInOrder() {
    FormHarness h;
    h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
    app::TMainForm& form = h.CreateShown();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList expected = {"PageControl", "DaonsTable", "FName", "ShowList", "EditDT", "Cool", "FV",
                            "TrackBar", "DaoBack", "DaoTeta", "DaoPsi", "DaoPhi", "DaoStop", "DaoPhi1",
                            "DaoForvard", "DaoTeta1", "DaoPsi1", "Null00", "Step", "Go"};
    expected << ParameterBoxes() << "Edit1" << "Edit2" << "Edit3";
    Control<QTabWidget>(form, "PageControl")->setFocus(Qt::TabFocusReason);
    QStringList walked{FocusName(QApplication::focusWidget())};
    // Round the window once; a chain longer than the window's controls
    // has lost its way.
    for (int presses = 0; presses < 2 * expected.size(); ++presses) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const QString name = FocusName(QApplication::focusWidget());
      if (name == walked.front()) break;
      walked << name;
    }
    QCOMPARE(walked, expected);
  }

  void shiftTabWalksBack() {
    FormHarness h;
    h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
    app::TMainForm& form = h.CreateShown();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Control<QWidget>(form, "Go")->setFocus(Qt::TabFocusReason);
    const QStringList back = {"Step", "Null00", "DaoPsi1"};
    for (const QString& name : back) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(FocusName(QApplication::focusWidget()), name);
    }
  }

  // Space presses what Tab reached: a view button turns the view, Step
  // makes one step.
  void spacePressesTheFocusedButton() {
    FormHarness h;
    h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
    app::TMainForm& form = h.CreateShown();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const Extended theta = form.view().Theta;
    auto* turn = Control<QToolButton>(form, "DaoTeta1");
    turn->setFocus(Qt::TabFocusReason);
    QTest::keyClick(turn, Qt::Key_Space);
    QVERIFY(form.view().Theta != theta);
    auto* step = Control<QToolButton>(form, "Step");
    step->setFocus(Qt::TabFocusReason);
    QTest::keyClick(step, Qt::Key_Space);
    QCOMPARE(form.model().StepCounter, 1);
  }

  // A click on a view button leaves the focus where it was, so a parameter
  // box being typed into is not left (and its value not taken) by turning
  // the view.
  void clickedButtonsLeaveTheFocus() {
    FormHarness h;
    h.StartOn(SampleModel(), QStringLiteral("sample.kvl"));
    app::TMainForm& form = h.CreateShown();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    auto* box = Control<QLineEdit>(form, "EditB2");
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, QStringLiteral("5"));
    const Extended before = form.model().GroupParams[B2];
    for (const char* name : {"DaoTeta", "DaoForvard", "Null00", "Step"}) {
      QTest::mouseClick(Control<QToolButton>(form, name), Qt::LeftButton);
      QCOMPARE(QApplication::focusWidget(), box);
    }
    QCOMPARE(form.model().GroupParams[B2], before);
  }
};

KELVORA_WINDOW_TEST(keyboard_reach_test, KeyboardReachTest)
#include "keyboard_reach_test.moc"
