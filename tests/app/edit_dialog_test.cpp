// The editor's table, the selected taon's fields, "&Yes", the key filters
// and the reload from the model on repaints.

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "app/editor/edit_dialog.h"
#include "app/editor/editor_table.h"
#include "app/platform/locale_text.h"
#include "support/editor_test_model.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::app;
using namespace kelvora::app::testing;

namespace {

const char* const FieldNames[] = {"EditX", "EditY", "EditZ", "EditV", "EditU", "EditW"};

}  // namespace

class EditDialogTest : public QObject, public EditorFixture {
  Q_OBJECT

 private:
  // Reads the label that shows the selected taon's number as text, so selecting taon 2 makes it
  // read "2".
  QString NumberShown() { return dlg_->findChild<QLabel*>(QStringLiteral("NumberOfTaon"))->text(); }
  // The checkbox showing whether the selected taon is present; it reads unchecked for absent taons
  // such as 3 and for empty slots such as 50.
  QCheckBox* Present() { return dlg_->findChild<QCheckBox*>(QStringLiteral("DaoTrue")); }
  EditorTable& Table() { return dlg_->DaonsTable(); }

  // Hides and shows the dialog again: the window system repaints it.
  void Reopen() {
    dlg_->hide();
    Open();
  }
  void SelectRow(int row) {
    // Model rows are one lower than taon numbers, so taon 2 is model row 1. Column 1 is clicked
    // because clicks on the number column do not move the selection. Scrolling first brings far
    // rows such as 100 into the viewport, so that visualRect gives a point that can be clicked.
    const QModelIndex cell = Table().model()->index(row - 1, 1);
    Table().scrollTo(cell);
    QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, Table().visualRect(cell).center());
  }
  void DoubleClickTable() {
    // currentRow is already a model row, so no offset is taken here. Column 2 is a data cell of
    // the selected row.
    const QPoint p = Table().visualRect(Table().model()->index(Table().currentRow(), 2)).center();
    QTest::mouseDClick(Table().viewport(), Qt::LeftButton, {}, p);
  }
  QStringList FieldTexts() {
    QStringList texts;
    // Gives the texts in FieldNames order (position x, y, z, then the three velocity boxes), so
    // they line up with the Numbers lists and the stored[] arrays below.
    for (const char* name : FieldNames) texts << Box(name)->text();
    return texts;
  }
  // Formats each expected value with the same NumberText the dialog uses, so the expectations
  // follow the locale's decimal separator.
  static QStringList Numbers(std::initializer_list<Extended> values) {
    QStringList texts;
    for (Extended v : values) texts << NumberText(v);
    return texts;
  }
  QStringList RowTexts(int row) {
    QStringList texts;
    // CellText takes the column first, then the row. Its row 0 is the heading row, and row n is
    // taon n, unlike the model indexes in SelectRow.
    for (int col = 0; col < EditorTable::ColumnCount; ++col) texts << Table().CellText(col, row);
    return texts;
  }

 private slots:
  // Each test gets a new editor whose start-file path points at no file. cleanup drops the dialog,
  // so no selection or listing mode carries over into the next test.
  void init() { MakeEditor("/nonexistent/Start.kvs"); }
  void cleanup() { dlg_.reset(); }

  void dialogHasItsCaptionAndSize() {
    Open();
    QCOMPARE(dlg_->windowTitle(), QStringLiteral(" Editing of gravon's values"));
    QCOMPARE(dlg_->size(), QSize(787, 447));
    QVERIFY(dlg_->isModal());
  }

  void openingShowsTaonOneDtAndParameters() {
    Open();
    QCOMPARE(NumberShown(), QStringLiteral("1"));
    // Taon 1's six fields come from the fixture model: position 1.5, -2, 3 and velocity 0.25, 5,
    // -6.
    QCOMPARE(FieldTexts(), Numbers({1.5L, -2, 3, 0.25L, 5, -6}));
    QVERIFY(Present()->isChecked());
    QCOMPARE(Box("EditDT")->text(), NumberText(0.002L));
    // The parameter boxes use the letters A to D, F and G, with no E. ParamOf turns a group and a
    // letter index into a GroupParams index, so EditF2 is group 2, letter index 4.
    const char letters[] = {'A', 'B', 'C', 'D', 'F', 'G'};
    for (int group = 1; group <= 3; ++group) {
      for (int letter = 0; letter < ParamsPerGroup; ++letter) {
        const QString name = QStringLiteral("Edit%1%2").arg(QLatin1Char(letters[letter])).arg(group);
        QCOMPARE(BoxOf(*dlg_, name)->text(), NumberText(model_.GroupParams[ParamOf(group, letter)]));
      }
    }
    QCOMPARE(Box("EditFileName")->text(), QStringLiteral("/configs/current.kvl"));
    // In position mode the heading row reads "Gravons", X, Y, Z, and each taon row shows its
    // position.
    QCOMPARE(RowTexts(0), (QStringList{"Gravons", "X", "Y", "Z"}));
    QCOMPARE(RowTexts(1), QStringList{"1"} + Numbers({1.5L, -2, 3}));
  }

  void absentTaonRowShowsOnlyItsNumber() {
    Open();
    // An absent taon (3) and an empty slot (99) show only their number. Row 100 is the last taon
    // and shows -1, -2, -3.
    QCOMPARE(RowTexts(3), (QStringList{"3", "", "", ""}));
    QCOMPARE(RowTexts(99), (QStringList{"99", "", "", ""}));
    QCOMPARE(RowTexts(100), QStringList{"100"} + Numbers({-1, -2, -3}));
  }

  // The fields always show the stored values, even for absent taon 3; only the checkbox tells it
  // apart. Empty slot 50 shows six zeros.
  void selectingRowShowsItsTaon_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("present");
    QTest::newRow("present taon 2") << 2 << Numbers({4.5L, 2, 3, 1.25L, 8, -6}) << true;
    QTest::newRow("absent taon 3 shows its stored values")
        << 3 << Numbers({7, 8, 9, 10, 11, 12}) << false;
    QTest::newRow("last taon") << 100 << Numbers({-1, -2, -3, -4, -5, -6}) << true;
    QTest::newRow("empty slot") << 50 << Numbers({0, 0, 0, 0, 0, 0}) << false;
  }
  void selectingRowShowsItsTaon() {
    QFETCH(int, row);
    QFETCH(QStringList, fields);
    QFETCH(bool, present);
    Open();
    SelectRow(row);
    // CurrentTaonRow gives the taon number, not the model row, so it equals the number that was
    // clicked.
    QCOMPARE(Table().CurrentTaonRow(), row);
    QCOMPARE(NumberShown(), QString::number(row));
    QCOMPARE(FieldTexts(), fields);
    QCOMPARE(Present()->isChecked(), present);
  }

  void keyboardMovesSelectionToo() {
    Open();
    Table().setFocus();
    // Opening selects taon 1, so one Down moves to taon 2 and a second Down moves to taon 3, which
    // is absent.
    QTest::keyClick(&Table(), Qt::Key_Down);
    QCOMPARE(NumberShown(), QStringLiteral("2"));
    QCOMPARE(FieldTexts(), Numbers({4.5L, 2, 3, 1.25L, 8, -6}));
    QTest::keyClick(&Table(), Qt::Key_Down);
    QCOMPARE(NumberShown(), QStringLiteral("3"));
    QVERIFY(!Present()->isChecked());
  }

  void numberColumnCannotBeSelected() {
    Open();
    SelectRow(2);
    // Model row 4, column 0 is taon 5's number cell. Clicking it must leave taon 2 selected.
    const QPoint numberCell = Table().visualRect(Table().model()->index(4, 0)).center();
    QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, numberCell);
    QCOMPARE(Table().CurrentTaonRow(), 2);
  }

  void doubleClickTogglesVelocityListing() {
    Open();
    SelectRow(2);
    // The first double click switches the table to velocities and the second switches it back. The
    // selected taon's fields do not change.
    DoubleClickTable();
    QVERIFY(dlg_->EditorListVelocities());
    QCOMPARE(RowTexts(0), (QStringList{"Velo", "u(x)", "u(y)", "u(z)"}));
    // In velocity mode taon 1's row shows the last three field values (0.25, 5, -6), and the
    // heading changes to u(x), u(y), u(z).
    QCOMPARE(RowTexts(1), QStringList{"1"} + Numbers({0.25L, 5, -6}));
    QCOMPARE(RowTexts(3), (QStringList{"3", "", "", ""}));
    // The fields keep showing position and velocity.
    QCOMPARE(FieldTexts(), Numbers({4.5L, 2, 3, 1.25L, 8, -6}));
    DoubleClickTable();
    QVERIFY(!dlg_->EditorListVelocities());
    QCOMPARE(RowTexts(0), (QStringList{"Gravons", "X", "Y", "Z"}));
    QCOMPARE(RowTexts(1), QStringList{"1"} + Numbers({1.5L, -2, 3}));
  }

  void doubleClickOnHeaderTogglesToo() {
    Open();
    const QHeaderView* header = Table().horizontalHeader();
    // Double-clicks inside header section 1, five pixels past its left edge and at half the
    // header's height.
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionPosition(1) + 5, header->height() / 2));
    QVERIFY(dlg_->EditorListVelocities());
  }

  void listingModeAndRowSurviveReopening() {
    Open();
    SelectRow(2);
    DoubleClickTable();
    // Closing with reject and opening again must keep both the velocity listing and the selection
    // of taon 2.
    dlg_->reject();
    Open();
    QVERIFY(dlg_->EditorListVelocities());
    QCOMPARE(RowTexts(0).at(1), QStringLiteral("u(x)"));
    QCOMPARE(NumberShown(), QStringLiteral("2"));
  }

  void submitWritesFieldsIntoModel_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("present");
    // Apart from Typed("0.5"), the texts are integers or "1E3", which read the same under any
    // decimal separator.
    QTest::newRow("position and velocity of taon 2")
        << 2 << QStringList{Typed("0.5"), "-7", "1E3", "1", "2", "3"} << true;
    QTest::newRow("absent taon becomes present")
        << 3 << QStringList{"7", "8", "9", "10", "11", "12"} << true;
    QTest::newRow("present taon becomes absent")
        << 1 << QStringList{"1", "1", "1", "0", "0", "0"} << false;
  }
  void submitWritesFieldsIntoModel() {
    QFETCH(int, row);
    QFETCH(QStringList, texts);
    QFETCH(bool, present);
    Open();
    SelectRow(row);
    // setText bypasses the key filter, so "1E3" reaches the box even though a typed capital E is
    // rejected; Submit still parses it as 1000.
    for (int n = 0; n < 6; ++n) Box(FieldNames[n])->setText(texts[n]);
    Present()->setChecked(present);
    // A full copy of the model, kept so the Scene and Next copies can be checked as unchanged
    // after Submit.
    const Model before = model_;
    Button("Submit")->click();
    QVERIFY(dialogs_.errors.isEmpty());
    const Extended* stored[] = {&model_.PosX[row], &model_.PosY[row], &model_.PosZ[row],
                                &model_.VelX[row], &model_.VelY[row], &model_.VelZ[row]};
    // Each stored value must equal ReadNumber of its text, so stored[n] pairs with FieldNames[n].
    for (int n = 0; n < 6; ++n) QCOMPARE(*stored[n], ReadNumber(texts[n]));
    // TaonPresent holds a byte; any nonzero value counts as present.
    QCOMPARE(model_.TaonPresent[row] != 0, present);
    // The run's copies are left for "OK" and the run to refresh.
    QCOMPARE(model_.SceneX[row], before.SceneX[row]);
    QCOMPARE(model_.NextPosX[row], before.NextPosX[row]);
    QCOMPARE(model_.NextVelZ[row], before.NextVelZ[row]);
    // The table shows the new state of the row.
    const QStringList expectedRow =
        present ? QStringList{QString::number(row), NumberText(ReadNumber(texts[0])),
                              NumberText(ReadNumber(texts[1])), NumberText(ReadNumber(texts[2]))}
                : QStringList{QString::number(row), "", "", ""};
    QCOMPARE(RowTexts(row), expectedRow);
  }

  void velocityFieldsMapToXYZ() {
    Open();
    Box("EditV")->setText("1");
    Box("EditU")->setText("2");
    Box("EditW")->setText("3");
    Button("Submit")->click();
    // The boxes map crosswise to their letters: EditV feeds VelX, EditU feeds VelY and EditW feeds
    // VelZ.
    QCOMPARE(model_.VelX[1], 1.0L);
    QCOMPARE(model_.VelY[1], 2.0L);
    QCOMPARE(model_.VelZ[1], 3.0L);
  }

  void submitStopsAtBadBox_data() {
    // badField indexes FieldNames; the message quotes the bad text exactly, even when it is empty.
    QTest::addColumn<int>("badField");
    QTest::addColumn<QString>("badText");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters in EditX") << 0 << "abc" << "'abc' is not a valid floating point value.";
    QTest::newRow("empty EditZ") << 2 << "" << "'' is not a valid floating point value.";
    QTest::newRow("two separators in EditU")
        << 4 << Typed("1.2.3") << QStringLiteral("'%1' is not a valid floating point value.").arg(Typed("1.2.3"));
    QTest::newRow("lone minus in EditW") << 5 << "-" << "'-' is not a valid floating point value.";
  }
  void submitStopsAtBadBox() {
    QFETCH(int, badField);
    QFETCH(QString, badText);
    QFETCH(QString, message);
    Open();
    SelectRow(2);
    const QStringList newTexts{"11", "12", "13", "14", "15", "16"};
    // Only the box at badField gets the bad text; the others get 11 to 16, which would all parse.
    for (int n = 0; n < 6; ++n) Box(FieldNames[n])->setText(n == badField ? badText : newTexts[n]);
    // The box is unchecked but presence must stay 1, because a failed Submit does not reach the
    // checkbox.
    Present()->setChecked(false);
    const Model before = model_;
    const QStringList rowBefore = RowTexts(2);
    Button("Submit")->click();
    QCOMPARE(dialogs_.errors, QStringList{message});
    const Extended* stored[] = {&model_.PosX[2], &model_.PosY[2], &model_.PosZ[2],
                                &model_.VelX[2], &model_.VelY[2], &model_.VelZ[2]};
    const Extended* old[] = {&before.PosX[2], &before.PosY[2], &before.PosZ[2],
                             &before.VelX[2], &before.VelY[2], &before.VelZ[2]};
    // Fields are read in order and reading stops at the bad one. With badField 2 (empty EditZ),
    // PosX becomes 11 and PosY 12, while PosZ and the three velocities keep their old values.
    for (int n = 0; n < 6; ++n) {
      if (n < badField) QCOMPARE(*stored[n], ReadNumber(newTexts[n]));
      else QCOMPARE(*stored[n], *old[n]);
    }
    QCOMPARE(model_.TaonPresent[2], std::uint8_t{1});
    // The row keeps its old texts even though PosX and PosY may have changed.
    QCOMPARE(RowTexts(2), rowBefore);  // not refilled
    QVERIFY(dlg_->isVisible());
  }

  // Submit writes into the model at once. Cancel then closes the dialog with Rejected but does not
  // undo that write, so PosX stays 42.
  void yesSurvivesCancel() {
    Open();
    Box("EditX")->setText("42");
    Button("Submit")->click();
    // The spy is made after Submit, so it counts only the finished signal from Cancel.
    QSignalSpy finished(dlg_.get(), &QDialog::finished);
    Button("CancelBtn")->click();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QCOMPARE(model_.PosX[1], 42.0L);
  }

  // Return in a field box acts like Submit: the value is stored and the dialog stays open instead
  // of closing.
  void enterInBoxPressesYes() {
    Open();
    Box("EditX")->setFocus();
    Box("EditX")->setText("9");
    QTest::keyClick(Box("EditX"), Qt::Key_Return);
    QCOMPARE(model_.PosX[1], 9.0L);
    QVERIFY(dlg_->isVisible());
  }

  void keyFilter_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<char>("key");
    QTest::addColumn<bool>("inserted");
    // The filtered boxes are the six fields, EditDT and the group-1 boxes A to D. Each rejects a
    // letter and accepts a digit.
    const char* filtered[] = {"EditX", "EditY", "EditZ", "EditV", "EditU", "EditW",
                              "EditDT", "EditA1", "EditB1", "EditC1", "EditD1"};
    for (const char* name : filtered) {
      QTest::addRow("letter into %s", name) << name << 'a' << false;
      QTest::addRow("digit into %s", name) << name << '7' << true;
    }
    // Minus, comma and point pass the filter; plus, space and capital E are rejected.
    QTest::newRow("minus into EditX") << "EditX" << '-' << true;
    QTest::newRow("comma into EditX") << "EditX" << ',' << true;
    QTest::newRow("point into EditX") << "EditX" << '.' << true;
    QTest::newRow("plus into EditX") << "EditX" << '+' << false;
    QTest::newRow("space into EditDT") << "EditDT" << ' ' << false;
    QTest::newRow("capital E into EditV") << "EditV" << 'E' << false;
    // These boxes have no filter and take any letter, including plus in EditF2.
    const char* unfiltered[] = {"EditF1", "EditG1", "EditA2", "EditF2", "EditG3",
                                "EditCal1Part1", "EditResult4", "EditFileName"};
    for (const char* name : unfiltered) QTest::addRow("letter into %s", name) << name << 'a' << true;
    QTest::newRow("plus into EditF2") << "EditF2" << '+' << true;
  }
  void keyFilter() {
    QFETCH(QString, box);
    QFETCH(char, key);
    QFETCH(bool, inserted);
    Open();
    QLineEdit* edit = BoxOf(*dlg_, box);
    edit->setFocus();
    // setText leaves the cursor at the end, so an accepted key is appended: "1" becomes "17".
    edit->setText(QStringLiteral("1"));
    // keyClicks sends real key events, so they go through the filter, unlike setText.
    QTest::keyClicks(edit, QString(QLatin1Char(key)));
    QCOMPARE(edit->text(), inserted ? QStringLiteral("1") + QLatin1Char(key) : QStringLiteral("1"));
  }

  void editingKeysPassTheFilter() {
    Open();
    QLineEdit* edit = Box("EditX");
    edit->setFocus();
    edit->setText(QStringLiteral("123"));
    // Traced: "123" with the cursor after 1, Delete gives "13"; End then Backspace gives "1"; Home
    // then 5 gives "51".
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("13"));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_5);
    QCOMPARE(edit->text(), QStringLiteral("51"));
  }

  void clipboardShortcuts_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("works");
    // Filtered boxes block paste, copy, cut and undo; the unfiltered EditF2 lets all four through.
    QTest::newRow("filtered EditX") << "EditX" << false;
    QTest::newRow("filtered EditDT") << "EditDT" << false;
    QTest::newRow("unfiltered EditF2") << "EditF2" << true;
  }
  void clipboardShortcuts() {
    QFETCH(QString, box);
    QFETCH(bool, works);
    Open();
    QLineEdit* edit = BoxOf(*dlg_, box);
    edit->setFocus();
    QClipboard* clipboard = QGuiApplication::clipboard();

    clipboard->setText(QStringLiteral("99"));
    edit->setText(QStringLiteral("1"));
    // end(false) moves the cursor to the end without selecting, so a working paste gives "1" +
    // "99" = "199".
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), works ? QStringLiteral("199") : QStringLiteral("1"));

    edit->setText(QStringLiteral("2"));
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    // A blocked copy leaves the clipboard holding "99" from the paste step.
    QCOMPARE(clipboard->text(), works ? QStringLiteral("2") : QStringLiteral("99"));
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit->text(), works ? QString() : QStringLiteral("2"));

    edit->setText(QStringLiteral("3"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_4);
    // In a filtered box the typed 4 passes but Ctrl+Z is blocked, so the text stays "34"; in
    // EditF2 undo restores "3".
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(edit->text(), works ? QStringLiteral("3") : QStringLiteral("34"));
  }

  // Reopening throws away unsubmitted text in a field, a parameter box and EditDT, and shows the
  // model's values again, even for the invalid "x".
  void repaintReplacesUnsubmittedText() {
    Open();
    Box("EditX")->setText("77");
    Box("EditA2")->setText("x");
    Box("EditDT")->setText("5");
    Reopen();
    QCOMPARE(Box("EditX")->text(), NumberText(1.5L));
    QCOMPARE(Box("EditA2")->text(), NumberText(model_.GroupParams[A2]));
    QCOMPARE(Box("EditDT")->text(), NumberText(model_.Dt));
  }

  void repaintShowsModelChangedMeanwhile() {
    Open();
    dlg_->hide();
    // The model is changed while the dialog is hidden; the next showing must load the new
    // position, presence and file name.
    model_.PosX[1] = 100;
    model_.TaonPresent[2] = 0;
    model_.CurrentFileName = "/elsewhere/b.kvl";
    Open();
    QCOMPARE(Box("EditX")->text(), QStringLiteral("100"));
    QCOMPARE(RowTexts(2), (QStringList{"2", "", "", ""}));
    QCOMPARE(Box("EditFileName")->text(), QStringLiteral("/elsewhere/b.kvl"));
  }

  void ownUpdatesDoNotRepaintInALoop() {
    Open();
    // FormPaintCount counts the repaints the window system asks for; at least one follows the
    // show.
    const int afterShow = dlg_->FormPaintCount();
    QVERIFY(afterShow >= 1);
    // Selecting, submitting and toggling change many controls; none of that
    // is a repaint the window system asks for.
    SelectRow(2);
    Button("Submit")->click();
    DoubleClickTable();
    // Lets queued events run, so any repaint that the dialog's own changes set off would be
    // counted.
    QTest::qWait(100);
    QCOMPARE(dlg_->FormPaintCount(), afterShow);
    // After Submit and the toggle, EditX still shows taon 2's own 4.5, so no reload from the model
    // replaced it.
    QCOMPARE(Box("EditX")->text(), NumberText(4.5L));
  }
};

KELVORA_WINDOW_TEST(edit_dialog_test, EditDialogTest)
#include "edit_dialog_test.moc"
