// "OK" and "Save As" of the editor: the save dialog answered by a double,
// the parameter boxes read into the model, the configuration file's bytes,
// the start file and the run's copies.

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <memory>

#include "app/editor/edit_dialog.h"
#include "app/platform/locale_text.h"
#include "kelvora/config_file.h"
#include "kelvora/errors.h"
#include "support/file_bytes.h"
#include "support/editor_test_model.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::app;
using namespace kelvora::app::testing;

namespace {

// The record layout: dt at byte 0, then ten-byte parameters from byte 10, taon i's PosX at 192 +
// 10·(i−1), and taon i's presence byte at 6192 + i − 1. Taon 100's presence is at 6291.
constexpr int DtOffset = 0;
constexpr int ParamOffset = 10;
constexpr int PosXOffset = 192;
constexpr int PresentOffset = 6192;

// Index 0 is EditDT and index k + 1 is parameter k, in the order of GroupParams.
const char* const BoxNames[] = {"EditDT", "EditA1", "EditB1", "EditC1", "EditD1", "EditF1",
                                "EditG1", "EditA2", "EditB2", "EditC2", "EditD2", "EditF2",
                                "EditG2", "EditA3", "EditB3", "EditC3", "EditD3", "EditF3",
                                "EditG3"};

}  // namespace

class EditorSaveTest : public QObject, public EditorFixture {
  Q_OBJECT

 private:
  // Both are made in init. cleanup frees them in the order spy, dialog, folder, so nothing
  // outlives the object it watches or the folder it writes to.
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QSignalSpy> finished_;

  QString PathIn(const QString& name) const { return dir_->filePath(name); }
  QString StartPath() const { return PathIn(QStringLiteral("config/Start.kvs")); }
  // New texts for dt and the parameters: dt 0.003, parameter k is k + 0.5.
  void TypeNewParameters() {
    Box("EditDT")->setText(Typed("0.003"));
    for (int k = 0; k < ParamCount; ++k) {
      // Parameter k gets k + 0.5, so EditA1 becomes 0.5 and EditG3 (k = 17) becomes 17.5.
      Box(BoxNames[k + 1])->setText(NumberText(k + 0.5L));
    }
  }
  void VerifyNewParametersInModel() {
    QCOMPARE(model_.Dt, ReadNumber(Typed("0.003")));
    for (int k = 0; k < ParamCount; ++k) QCOMPARE(model_.GroupParams[k], k + 0.5L);
  }
  void VerifyFileHoldsModel(const QString& path) {
    // Checks the size, dt, every parameter, and the PosX and presence byte of taons 1 to 100
    // against the model.
    const QByteArray bytes = FileBytes(path);
    QCOMPARE(bytes.size(), ConfigRecordSize);
    QCOMPARE(bytes.mid(DtOffset, 10), BytesOf(model_.Dt));
    for (int k = 0; k < ParamCount; ++k) {
      QCOMPARE(bytes.mid(ParamOffset + 10 * k, 10), BytesOf(model_.GroupParams[k]));
    }
    for (int i = 1; i <= 100; ++i) {
      QCOMPARE(bytes.mid(PosXOffset + 10 * (i - 1), 10), BytesOf(model_.PosX[i]));
      QCOMPARE(std::uint8_t(bytes.at(PresentOffset + i - 1)), model_.TaonPresent[i]);
    }
  }
  int Result() const {
    // -1 means the dialog has not finished, that is, it is still open.
    if (finished_->isEmpty()) return -1;
    return finished_->last().at(0).toInt();
  }

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    MakeEditor(StartPath().toStdString());
    // StartTarget starts equal to the current file name, so a test can see whether OK or Save As
    // changes it.
    model_.StartTarget = model_.CurrentFileName;
    finished_ = std::make_unique<QSignalSpy>(dlg_.get(), &QDialog::finished);
  }
  void cleanup() {
    finished_.reset();
    dlg_.reset();
    dir_.reset();
  }

  void okSavesConfigurationAndStartFile() {
    Open();
    TypeNewParameters();
    const QString path = PathIn(QStringLiteral("saved.kvl"));
    // saveAnswers holds the save dialog's answers in the order they are asked for; nullopt stands
    // for cancelling that dialog.
    dialogs_.saveAnswers = {path};
    Press("OKBtn");
    QCOMPARE(dialogs_.saveAsked, 1);
    QCOMPARE(dialogs_.errors, QStringList());
    QCOMPARE(Result(), int(QDialog::Accepted));
    QVERIFY(!dlg_->isVisible());
    VerifyNewParametersInModel();
    VerifyFileHoldsModel(path);
    // dt 0.003 is at offset 0.
    QCOMPARE(FileBytes(path).mid(0, 10), BytesOf(0.003L));
    QCOMPARE(QString::fromStdString(model_.CurrentFileName), path);
    QCOMPARE(QString::fromStdString(model_.StartTarget), path);
    // The start file holds nothing but the saved path, as UTF-8 bytes.
    QCOMPARE(FileBytes(StartPath()), path.toUtf8());
  }

  void okRefreshesCopiesOfPresentTaonsOnly() {
    Open();
    // Taon 2 moved with "&Yes", taon 3 (absent) changed directly.
    model_.PosX[2] = 40;
    model_.VelZ[2] = 41;
    model_.PosY[3] = 50;
    model_.VelX[3] = 51;
    const Model before = model_;
    dialogs_.saveAnswers = {PathIn(QStringLiteral("a.kvl"))};
    Press("OKBtn");
    // Taons 1, 2 and 100 are present, so OK copies their position and velocity into the Scene and
    // Next copies. Absent taon 3 keeps its old copies.
    for (int i : {1, 2, 100}) {
      QCOMPARE(model_.SceneX[i], model_.PosX[i]);
      QCOMPARE(model_.SceneY[i], model_.PosY[i]);
      QCOMPARE(model_.SceneZ[i], model_.PosZ[i]);
      QCOMPARE(model_.NextPosX[i], model_.PosX[i]);
      QCOMPARE(model_.NextPosY[i], model_.PosY[i]);
      QCOMPARE(model_.NextPosZ[i], model_.PosZ[i]);
      QCOMPARE(model_.NextVelX[i], model_.VelX[i]);
      QCOMPARE(model_.NextVelY[i], model_.VelY[i]);
      QCOMPARE(model_.NextVelZ[i], model_.VelZ[i]);
    }
    QCOMPARE(model_.SceneY[3], before.SceneY[3]);
    QCOMPARE(model_.NextPosY[3], before.NextPosY[3]);
    QCOMPARE(model_.NextVelX[3], before.NextVelX[3]);
  }

  void okCancelledReadsAndWritesNothing() {
    Open();
    TypeNewParameters();
    // Cancelling the save still closes with Accepted, but nothing is read from the boxes and no
    // file is written, so the folder stays empty.
    dialogs_.saveAnswers = {std::nullopt};
    const Model before = model_;
    Press("OKBtn");
    QCOMPARE(dialogs_.saveAsked, 1);
    QCOMPARE(Result(), int(QDialog::Accepted));
    QCOMPARE(model_.Dt, before.Dt);
    QVERIFY(model_.GroupParams == before.GroupParams);
    QCOMPARE(model_.CurrentFileName, before.CurrentFileName);
    QVERIFY(!QFile::exists(StartPath()));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QCOMPARE(dialogs_.errors, QStringList());
  }

  void unsubmittedFieldIsNotSaved() {
    Open();
    Box("EditX")->setText("99");
    const QString path = PathIn(QStringLiteral("old.kvl"));
    dialogs_.saveAnswers = {path};
    Press("OKBtn");
    // EditX was never submitted, so the model and the file's taon-1 PosX keep 1.5.
    QCOMPARE(model_.PosX[1], 1.5L);
    QCOMPARE(FileBytes(path).mid(PosXOffset, 10), BytesOf(1.5L));
  }

  void badBoxStopsTheSave_data() {
    // badBox indexes BoxNames. Each case runs once through OK and once through Save As.
    QTest::addColumn<int>("badBox");  // index into BoxNames
    QTest::addColumn<QString>("badText");
    QTest::addColumn<bool>("ok");
    for (bool ok : {true, false}) {
      const char* button = ok ? "OK" : "Save As";
      QTest::addRow("%s, letter in EditDT", button) << 0 << "q" << ok;
      QTest::addRow("%s, empty EditC1", button) << 3 << "" << ok;
      QTest::addRow("%s, letter in EditF2", button) << 12 << "a" << ok;
      QTest::addRow("%s, text in EditG3", button) << 18 << "x1" << ok;
    }
  }
  void badBoxStopsTheSave() {
    QFETCH(int, badBox);
    QFETCH(QString, badText);
    QFETCH(bool, ok);
    Open();
    TypeNewParameters();
    Box(BoxNames[badBox])->setText(badText);
    const Model before = model_;
    const QString path = PathIn(QStringLiteral("never.kvl"));
    dialogs_.saveAnswers = {path};
    Press(ok ? "OKBtn" : "Saveas");
    QCOMPARE(dialogs_.errors,
             QStringList{QStringLiteral("'%1' is not a valid floating point value.").arg(badText)});
    // Boxes before the bad one are stored, the rest are not.
    if (badBox > 0) QCOMPARE(model_.Dt, ReadNumber(Typed("0.003")));
    else QCOMPARE(model_.Dt, before.Dt);
    for (int k = 0; k < ParamCount; ++k) {
      // Parameter k is stored only if its box, at index k + 1, comes before the bad one. With
      // badBox 3 (EditC1), dt and parameters 0 and 1 are stored, and parameter 2 onward keep their
      // old values.
      QCOMPARE(model_.GroupParams[k], k + 1 < badBox ? k + 0.5L : before.GroupParams[k]);
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFile::exists(StartPath()));
    QCOMPARE(model_.CurrentFileName, before.CurrentFileName);
    // A refused box closes the dialog through OK with Accepted but leaves it open through Save As.
    QCOMPARE(Result(), ok ? int(QDialog::Accepted) : -1);
    QCOMPARE(dlg_->isVisible(), !ok);
  }

  void okWithUnwritableFileStillCloses() {
    Open();
    const QString path = PathIn(QStringLiteral("missing/folder/a.kvl"));
    QString expected;
    // The expected message is the error that WriteConfigRecord throws for the same path on a copy
    // of the model, with a period added.
    try {
      Model probe = model_;
      WriteConfigRecord(probe, path.toStdString());
    } catch (const KelvoraError& e) {
      expected = QString::fromStdString(e.what()) + QLatin1Char('.');
    }
    QVERIFY(!expected.isEmpty());
    const Model before = model_;
    // Changed after the snapshot, so the SceneX check shows the copies are not refreshed when the
    // write fails.
    model_.PosX[1] = 123;
    dialogs_.saveAnswers = {path};
    Press("OKBtn");
    QCOMPARE(dialogs_.errors, QStringList{expected});
    QCOMPARE(Result(), int(QDialog::Accepted));
    QCOMPARE(model_.CurrentFileName, before.CurrentFileName);
    QCOMPARE(model_.StartTarget, before.StartTarget);
    QVERIFY(!QFile::exists(StartPath()));
    QCOMPARE(model_.SceneX[1], before.SceneX[1]);
  }

  void okWithUnwritableStartFileKeepsNewName() {
    // The start file's place is taken by a folder.
    QVERIFY(QDir().mkpath(StartPath()));
    Open();
    const QString path = PathIn(QStringLiteral("b.kvl"));
    const Model before = model_;
    model_.PosX[1] = 123;
    dialogs_.saveAnswers = {path};
    Press("OKBtn");
    QCOMPARE(dialogs_.errors.size(), 1);
    QCOMPARE(Result(), int(QDialog::Accepted));
    // The configuration file is written in full and both names take the new path, but the run's
    // copies are not made.
    QCOMPARE(FileBytes(path).size(), ConfigRecordSize);
    QCOMPARE(QString::fromStdString(model_.CurrentFileName), path);
    QCOMPARE(QString::fromStdString(model_.StartTarget), path);
    QCOMPARE(model_.SceneX[1], before.SceneX[1]);  // copies not made
  }

  void saveAsWritesFileAndStaysOpen() {
    Open();
    TypeNewParameters();
    const Model before = model_;
    const QString path = PathIn(QStringLiteral("copy.kvl"));
    dialogs_.saveAnswers = {path};
    Press("Saveas");
    QCOMPARE(dialogs_.errors, QStringList());
    QVERIFY(dlg_->isVisible());
    QCOMPARE(Result(), -1);
    QCOMPARE(Box("EditFileName")->text(), path);
    VerifyNewParametersInModel();
    VerifyFileHoldsModel(path);
    // Save As reads the boxes and writes the file, but leaves CurrentFileName, StartTarget, the
    // start file and the copies as they were.
    QCOMPARE(model_.CurrentFileName, before.CurrentFileName);
    QCOMPARE(model_.StartTarget, before.StartTarget);
    QVERIFY(!QFile::exists(StartPath()));
    QCOMPARE(model_.SceneX[1], before.SceneX[1]);
  }

  void saveAsCancelledDoesNothing() {
    Open();
    TypeNewParameters();
    const Model before = model_;
    dialogs_.saveAnswers = {std::nullopt};
    Press("Saveas");
    QCOMPARE(dialogs_.saveAsked, 1);
    QVERIFY(dlg_->isVisible());
    QCOMPARE(model_.Dt, before.Dt);
    QCOMPARE(Box("EditFileName")->text(), QString::fromStdString(before.CurrentFileName));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
  }

  void saveAsReplacesExistingFile() {
    const QString path = PathIn(QStringLiteral("old.kvl"));
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      // The old file holds 7000 bytes of 'x'; the record checks show that the new content replaces
      // it.
      file.write(QByteArray(7000, 'x'));
    }
    Open();
    dialogs_.saveAnswers = {path};
    Press("Saveas");
    VerifyFileHoldsModel(path);
  }

  void saveAsNameShowsUntilRepaint() {
    Open();
    dialogs_.saveAnswers = {PathIn(QStringLiteral("c.kvl"))};
    Press("Saveas");
    // The new name shows only until the next repaint, which reloads EditFileName from the model's
    // unchanged CurrentFileName.
    const int paints = dlg_->FormPaintCount();
    dlg_->hide();
    dlg_->show();
    QTRY_VERIFY(dlg_->FormPaintCount() > paints);
    QCOMPARE(Box("EditFileName")->text(), QString::fromStdString(model_.CurrentFileName));
  }

  void saveAsThenOk() {
    Open();
    TypeNewParameters();
    const QString second = PathIn(QStringLiteral("second.kvl"));
    const QString third = PathIn(QStringLiteral("third.kvl"));
    // Save As takes the first answer and OK the second. The second file keeps dt 0.003, while the
    // third gets 1 and is named in the start file.
    dialogs_.saveAnswers = {second, third};
    Press("Saveas");
    const QByteArray secondBytes = FileBytes(second);
    Box("EditDT")->setText("1");
    Press("OKBtn");
    QCOMPARE(FileBytes(second), secondBytes);
    QCOMPARE(secondBytes.mid(0, 10), BytesOf(0.003L));
    QCOMPARE(FileBytes(third).mid(0, 10), BytesOf(1.0L));
    QCOMPARE(FileBytes(StartPath()), third.toUtf8());
  }
};

KELVORA_WINDOW_TEST(editor_save_test, EditorSaveTest)
#include "editor_save_test.moc"
