// File > Recent: the list keeps the last eight configurations opened or
// saved under a chosen name, newest first and each once, in its own file
// beside the start file (which keeps its one path); an entry opens as
// File > Open does, and one whose file has gone shows Open's error and
// leaves the list.

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "app/editor/edit_dialog.h"
#include "app/window/recent_files.h"
#include "support/editor_test_model.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;
using app::RecentFiles;

namespace {

// Builds one path per number as prefix, number and ".kvl"; for example ("/a/", {1, 2}) gives
// "/a/1.kvl" and "/a/2.kvl".
QStringList Numbered(const QString& prefix, const QList<int>& numbers) {
  QStringList paths;
  for (int n : numbers) paths << QStringLiteral("%1%2.kvl").arg(prefix).arg(n);
  return paths;
}

// The paths File > Recent offers, in order.
QStringList Offered(app::TMainForm& form) {
  // Reads each item's data rather than its text, because the text carries an accelerator prefix
  // such as "&1 " in front of the path.
  QStringList paths;
  for (const QAction* item : Control<QMenu>(form, "Recent")->actions()) paths << item->data().toString();
  return paths;
}

// Returns null when no item carries the path, so callers that trigger the result need the path to
// be in the menu.
QAction* Entry(app::TMainForm& form, const QString& path) {
  for (QAction* item : Control<QMenu>(form, "Recent")->actions()) {
    if (item->data().toString() == path) return item;
  }
  return nullptr;
}

}  // namespace

class RecentFilesTest : public QObject {
  Q_OBJECT

 private slots:
  // "added" lists the paths in the order they are passed to Add; "kept" is the list expected
  // afterwards, newest first.
  void listKeepsTheNewestEight_data() {
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("kept");
    QTest::addRow("none") << QStringList() << QStringList();
    QTest::addRow("newest first") << Numbered("/a/", {1, 2, 3}) << Numbered("/a/", {3, 2, 1});
    // Adding 1, 2 and 3 gives 3, 2, 1; adding 1 again takes out its old place and puts it first,
    // giving 1, 3, 2.
    QTest::addRow("again moves it first, once")
        << Numbered("/a/", {1, 2, 3, 1}) << Numbered("/a/", {1, 3, 2});
    QTest::addRow("eight kept") << Numbered("/a/", {1, 2, 3, 4, 5, 6, 7, 8})
                                << Numbered("/a/", {8, 7, 6, 5, 4, 3, 2, 1});
    // Nine distinct paths: 1 is the oldest, so it falls off the end and 9 through 2 remain.
    QTest::addRow("the ninth drops the oldest") << Numbered("/a/", {1, 2, 3, 4, 5, 6, 7, 8, 9})
                                                << Numbered("/a/", {9, 8, 7, 6, 5, 4, 3, 2});
    // The list file holds one path per line, so a path with a line feed or carriage return is not
    // added, and neither is the empty path; only "/a/1.kvl" remains.
    QTest::addRow("no line breaks in a path")
        << QStringList{"/a/1.kvl", "/a/two\nlines.kvl", "/a/cr\r.kvl", ""} << QStringList{"/a/1.kvl"};
    // Spaces, ampersands and non-ASCII letters pass through unchanged; the byte check below
    // expects them in UTF-8.
    QTest::addRow("other characters kept")
        << QStringList{"/a/ü & ß.kvl", "/a/b c.kvl"} << QStringList{"/a/b c.kvl", "/a/ü & ß.kvl"};
  }
  // Checks the list three ways: in memory, reloaded by a second RecentFiles on the same file, and
  // as the file's exact bytes, which are the entries joined by '\n' plus a final '\n'. When
  // nothing is kept, the bytes are not checked.
  void listKeepsTheNewestEight() {
    QFETCH(QStringList, added);
    QFETCH(QStringList, kept);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Recent.txt"));
    RecentFiles list(file);
    for (const QString& path : added) list.Add(path);
    QCOMPARE(list.Entries(), kept);
    // Kept one path a line, and read back alike.
    QCOMPARE(RecentFiles(file).Entries(), kept);
    if (!kept.isEmpty()) {
      QCOMPARE(FormHarness::ReadBytes(file.toStdString()), (kept.join('\n') + '\n').toUtf8());
    }
  }

  // Removing a path that is not listed changes nothing, and the removal of "/a/2.kvl" is already
  // on disk when a new RecentFiles reads the file.
  void removeDropsOneEntry() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Recent.txt"));
    RecentFiles list(file);
    for (const QString& path : Numbered("/a/", {1, 2, 3})) list.Add(path);
    list.Remove(QStringLiteral("/a/2.kvl"));
    list.Remove(QStringLiteral("/a/none.kvl"));
    QCOMPARE(RecentFiles(file).Entries(), Numbered("/a/", {3, 1}));
  }

  // The reader accepts CRLF line ends, a missing last line end, blank lines and repeated paths
  // (one copy kept), and keeps only eight entries.
  void readsWhatAnEditorMayLeave_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");
    QTest::addRow("CRLF lines") << QByteArray("/a/1.kvl\r\n/a/2.kvl\r\n") << Numbered("/a/", {1, 2});
    QTest::addRow("no last line end") << QByteArray("/a/1.kvl\n/a/2.kvl") << Numbered("/a/", {1, 2});
    QTest::addRow("blank lines and twins") << QByteArray("\n/a/1.kvl\n\n/a/1.kvl\n/a/2.kvl\n")
                                           << Numbered("/a/", {1, 2});
    // The file is read newest first, so of these ten lines the first eight, "1" to "8", are kept
    // and "9" and "10" are dropped.
    QTest::addRow("more than eight") << QByteArray("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n")
                                     << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"};
    QTest::addRow("empty") << QByteArray() << QStringList();
  }
  void readsWhatAnEditorMayLeave() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Recent.txt"));
    FormHarness::WriteBytes(file.toStdString(), bytes);
    QCOMPARE(RecentFiles(file).Entries(), entries);
  }

  // The list file sits in the start file's folder under the name Recent.txt.
  void keptBesideTheStartFile() {
    QCOMPARE(RecentFiles::ListPathBeside("/home/u/.config/kelvora/Start.kvs"),
             QStringLiteral("/home/u/.config/kelvora/Recent.txt"));
  }

  // The menu starts out empty and disabled. Two Opens and one Save As add first, second and saved,
  // newest first, while a plain Save adds nothing.
  void openAndSaveAsFillTheMenu() {
    FormHarness h;
    const std::string first = h.PathOf(QStringLiteral("first.kvl"));
    const std::string second = h.PathOf(QStringLiteral("second.kvl"));
    const std::string saved = h.PathOf(QStringLiteral("saved.kvl"));
    WriteConfiguration(SampleModel(), first);
    WriteConfiguration(SampleModel(), second);
    app::TMainForm& form = h.CreateShownEasySquare();
    QVERIFY(Offered(form).isEmpty());
    QVERIFY(!Control<QMenu>(form, "Recent")->isEnabled());
    for (const std::string& path : {first, second}) {
      h.dialogs.openAnswers.push_back(QString::fromStdString(path));
      MenuItem(form, "File", "Open")->trigger();
    }
    h.dialogs.saveAnswers.push_back(QString::fromStdString(saved));
    MenuItem(form, "File", "Save As ...")->trigger();
    // Save does not choose a name: the list stays.
    MenuItem(form, "File", "Save")->trigger();
    const QStringList expected{QString::fromStdString(saved), QString::fromStdString(second),
                               QString::fromStdString(first)};
    QCOMPARE(Offered(form), expected);
    QVERIFY(Control<QMenu>(form, "Recent")->isEnabled());
    // The first item is numbered "&1 " in front of its path.
    QCOMPARE(Control<QMenu>(form, "Recent")->actions().at(0)->text(), QStringLiteral("&1 ") + expected[0]);
    // The start file keeps its one path, with no line end.
    QCOMPARE(h.StartFileContent(), saved);
    QVERIFY(h.dialogs.errors.isEmpty());
    // The next window offers the same list.
    h.Destroy();
    QCOMPARE(Offered(h.CreateShownEasySquare()), expected);
  }

  // OK in the editor opened by File > New asks for a name through the save answers, and that name
  // joins the list; rejecting the editor asks nothing and adds nothing.
  void editorOkSavesIntoTheList() {
    FormHarness h;
    const QString saved = h.QPathOf(QStringLiteral("edited.kvl"));
    app::TMainForm& form = h.CreateShownEasySquare();
    h.dialogs.saveAnswers = {saved};
    app::testing::WhenEditorOpens(form, [](app::TEditDlg& editor) {
      editor.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
    });
    MenuItem(form, "File", "New")->trigger();
    QVERIFY(h.dialogs.errors.isEmpty());
    QCOMPARE(Offered(form), QStringList{saved});
    // Cancelled, the editor leaves the list alone.
    app::testing::WhenEditorOpens(form, [](app::TEditDlg& editor) { editor.reject(); });
    MenuItem(form, "File", "New")->trigger();
    QCOMPARE(Offered(form), QStringList{saved});
  }

  void entryOpensAsOpenDoes() {
    FormHarness h;
    Model stored = SampleModel();
    stored.PosX[1] = 42.5L;
    const std::string path = h.PathOf(QStringLiteral("stored.kvl"));
    WriteConfiguration(stored, path);
    app::TMainForm& form = h.CreateShownEasySquare();
    h.dialogs.openAnswers.push_back(QString::fromStdString(path));
    MenuItem(form, "File", "Open")->trigger();
    // Changing the model after opening means only a fresh read from disk can bring back PosX[1] =
    // 42.5 and the stored path, with the step counter at 0.
    form.model().PosX[1] = 7;
    form.model().CurrentFileName = "elsewhere";
    Entry(form, QString::fromStdString(path))->trigger();
    QCOMPARE(form.model().PosX[1], 42.5L);
    QCOMPARE(form.model().CurrentFileName, path);
    QCOMPARE(form.model().StepCounter, 0);
    QCOMPARE(h.StartFileContent(), path);
    QVERIFY(h.dialogs.errors.isEmpty());
  }

  // A file that is gone loses its entry, while a damaged one (100 'x' bytes) keeps it; either way
  // Open's error text is shown.
  void unreadableEntryChangesNothing_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("stays");
    QTest::addRow("file gone") << "missing" << "File not found." << false;
    QTest::addRow("file damaged") << "short" << "Read beyond end of file." << true;
  }
  // Opening lost and then kept leaves the list as kept, lost; lost is then removed or damaged, and
  // PosX[1] is set to 7 to show that the failed open leaves the model alone.
  void unreadableEntryChangesNothing() {
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QFETCH(bool, stays);
    FormHarness h;
    const std::string kept = h.PathOf(QStringLiteral("kept.kvl"));
    const std::string lost = h.PathOf(QStringLiteral("lost.kvl"));
    for (const std::string& path : {lost, kept}) WriteConfiguration(SampleModel(), path);
    app::TMainForm& form = h.CreateShownEasySquare();
    for (const std::string& path : {lost, kept}) {
      h.dialogs.openAnswers.push_back(QString::fromStdString(path));
      MenuItem(form, "File", "Open")->trigger();
    }
    if (kind == "missing") QVERIFY(QFile::remove(QString::fromStdString(lost)));
    if (kind == "short") FormHarness::WriteBytes(lost, QByteArray(100, 'x'));
    form.model().PosX[1] = 7;
    Entry(form, QString::fromStdString(lost))->trigger();
    QCOMPARE(h.dialogs.errors, QStringList{error});
    QCOMPARE(form.model().CurrentFileName, kept);
    QCOMPARE(form.model().PosX[1], Extended(7));
    QCOMPARE(h.StartFileContent(), kept);
    // A failed open does not move lost to the front: the list keeps its order, and lost is dropped
    // only when its file is missing.
    const QStringList expected = stays ? QStringList{QString::fromStdString(kept), QString::fromStdString(lost)}
                                       : QStringList{QString::fromStdString(kept)};
    QCOMPARE(Offered(form), expected);
    // The same list is also on disk, in the file beside the start file.
    QCOMPARE(RecentFiles(RecentFiles::ListPathBeside(h.StartPath())).Entries(), expected);
  }
};

KELVORA_WINDOW_TEST(recent_files_test, RecentFilesTest)
#include "recent_files_test.moc"
