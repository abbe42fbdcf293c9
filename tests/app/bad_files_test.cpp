// Hostile configuration files opened in the window: files that hold no
// record are refused with the file layer's error and change nothing; odd
// values (NaNs, infinities, denormals, encodings no arithmetic produces)
// and presence bytes other than 0 and 1 load bit for bit, show in the panel
// and listing, and a run from them does exactly what the core's step does:
// it goes on, or ends with the arithmetic error the core raises. Never a
// crash, a hang or a window that stops answering.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <cmath>
#include <cstring>
#include <optional>

#include "app/panels/listing_table.h"
#include "app/platform/locale_text.h"
#include "kelvora/config_record.h"
#include "kelvora/errors.h"
#include "kelvora/model_step.h"
#include "support/form_harness.h"
#include "support/window_test_registry.h"

using namespace kelvora;
using namespace kelvora::testing;

namespace {

constexpr int StepsTried = 6;

using Bits = std::array<unsigned char, 10>;

// An x87 extended value from its significand (with the explicit integer
// bit) and its sign-and-exponent word.
Extended FromParts(std::uint64_t significand, std::uint16_t signExponent) {
  Extended v = 0;
  std::memcpy(&v, &significand, 8);
  std::memcpy(reinterpret_cast<char*>(&v) + 8, &signExponent, 2);
  return v;
}

Bits BitsOf(const Extended& v) {
  Bits b;
  std::memcpy(b.data(), &v, b.size());
  return b;
}

// Where an odd value goes: a real of the record, by a pointer into a model.
using FieldOf = Extended& (*)(Model&);

struct RunOutcome {
  int stepsDone = 0;
  QString error;  // as the error box shows it; empty when the run went on
  Model left;     // what the steps, or the fault, left behind
};

// What the core's step makes of `m` in up to StepsTried steps.
RunOutcome CoreRun(const Model& m, const StepOptions& options) {
  RunOutcome out{0, QString(), m};
  try {
    for (; out.stepsDone < StepsTried; ++out.stepsDone) RunModelStep(out.left, options);
  } catch (const ArithmeticError& e) {
    out.error = QString::fromLatin1(e.what()) + QLatin1Char('.');
  }
  return out;
}

bool ListingShows(app::TMainForm& form, const QString& text) {
  auto* table = Control<app::ListingTable>(form, "DaonsTable");
  // Row 0 and column 0 are the headers.
  for (int row = 1; row <= table->rowCount(); ++row) {
    for (int column = 1; column <= table->columnCount(); ++column) {
      if (table->CellText(row, column) == text) return true;
    }
  }
  return false;
}

}  // namespace

Q_DECLARE_METATYPE(FieldOf)

class BadFilesTest : public QObject {
  Q_OBJECT

 private slots:
  void filesWithoutARecordAreRefused_data();
  void filesWithoutARecordAreRefused();
  void oddValuesLoadShowAndRunAsTheCoreSays_data();
  void oddValuesLoadShowAndRunAsTheCoreSays();
  void presenceBytesOtherThanZeroAndOne_data();
  void presenceBytesOtherThanZeroAndOne();
  void aQuietNanSpreadsUntilAComparisonMeetsIt();

 private:
  // Runs the loaded model for up to
  // StepsTried steps with "Show Listing" on and checks the run against the
  // core; then turns and zooms the view.
  void RunAgainstTheCore(FormHarness& h);
};

void BadFilesTest::filesWithoutARecordAreRefused_data() {
  QTest::addColumn<int>("length");  // -1: a folder
  QTest::addColumn<QString>("error");
  QTest::newRow("empty") << 0 << "Read beyond end of file.";
  QTest::newRow("one byte short") << ConfigRecordSize - 1 << "Read beyond end of file.";
  QTest::newRow("a folder") << -1 << "Is a directory.";
}

void BadFilesTest::filesWithoutARecordAreRefused() {
  QFETCH(int, length);
  QFETCH(QString, error);
  FormHarness h;
  const std::string good = h.StartOn(SampleModel(), "good.kvl");
  app::TMainForm& form = h.CreateShown();
  const Model before = form.model();
  const std::string bad = h.PathOf("bad.kvl");
  if (length < 0) {
    QDir().mkpath(QString::fromStdString(bad));
  } else {
    FormHarness::WriteBytes(bad, QByteArray(length, '\x7f'));
  }
  h.dialogs.openAnswers.push_back(QString::fromStdString(bad));
  Control<QAction>(form, "Open1")->trigger();
  QCOMPARE(h.dialogs.errors, QStringList{error});
  QCOMPARE(BitsOf(form.model().Dt), BitsOf(before.Dt));
  QCOMPARE(BitsOf(form.model().PosX[2]), BitsOf(before.PosX[2]));
  QCOMPARE(form.model().TaonPresent, before.TaonPresent);
  QCOMPARE(h.StartFileContent(), good);
  QCOMPARE(form.model().CurrentFileName, bad);
}

void BadFilesTest::oddValuesLoadShowAndRunAsTheCoreSays_data() {
  QTest::addColumn<FieldOf>("field");
  QTest::addColumn<Extended>("value");
  QTest::addColumn<bool>("listed");  // a position of a present taon
  const struct {
    const char* name;
    FieldOf field;
    bool listed;
  } fields[] = {
      {"Dt", [](Model& m) -> Extended& { return m.Dt; }, false},
      {"A1", [](Model& m) -> Extended& { return m.GroupParams[A1]; }, false},
      {"G3", [](Model& m) -> Extended& { return m.GroupParams[G3]; }, false},
      {"B1", [](Model& m) -> Extended& { return m.GroupParams[B1]; }, false},
      {"PosX1", [](Model& m) -> Extended& { return m.PosX[1]; }, true},
      {"PosZ2", [](Model& m) -> Extended& { return m.PosZ[2]; }, true},
      {"VelX2", [](Model& m) -> Extended& { return m.VelX[2]; }, false},
      {"VelZ1", [](Model& m) -> Extended& { return m.VelZ[1]; }, false},
      {"PosY3", [](Model& m) -> Extended& { return m.PosY[3]; }, true},
      {"absent PosX50", [](Model& m) -> Extended& { return m.PosX[50]; }, false},
  };
  const struct {
    const char* name;
    Extended value;
  } values[] = {
      {"quiet NaN", FromParts(0xC000000000000000, 0x7FFF)},
      {"negative quiet NaN", FromParts(0xC000000000000001, 0xFFFF)},
      {"signalling NaN", FromParts(0x8000000000000001, 0x7FFF)},
      {"infinity", FromParts(0x8000000000000000, 0x7FFF)},
      {"minus infinity", FromParts(0x8000000000000000, 0xFFFF)},
      {"smallest denormal", FromParts(1, 0)},
      {"largest denormal", FromParts(0x7FFFFFFFFFFFFFFF, 0)},
      {"pseudo-denormal", FromParts(0x8000000000000000, 0)},
      {"unnormal", FromParts(0x4000000000000000, 0x3FFF)},
      {"pseudo-NaN", FromParts(0x0000000000000001, 0x7FFF)},
  };
  for (const auto& f : fields) {
    for (const auto& v : values) {
      QTest::addRow("%s = %s", f.name, v.name) << f.field << v.value << f.listed;
    }
  }
}

void BadFilesTest::RunAgainstTheCore(FormHarness& h) {
  app::TMainForm& form = h.form();
  auto* showList = Control<QCheckBox>(form, "ShowList");
  QVERIFY(showList);
  showList->setChecked(true);
  StepOptions options;
  options.Cool = Control<QCheckBox>(form, "Cool")->isChecked();
  options.Fv = Control<QCheckBox>(form, "FV")->isChecked();
  const RunOutcome expected = CoreRun(form.model(), options);
  const Model& oracle = expected.left;

  auto* go = Control<QPushButton>(form, "Go");
  RunUntil(form, StepsTried);
  QVERIFY(!form.isRunning());
  if (!expected.error.isEmpty()) {
    QCOMPARE(h.dialogs.errors, QStringList{expected.error});
    go->click();  // the button stays on Stop after a fault
  } else {
    QCOMPARE(h.dialogs.errors, QStringList{});
  }
  QVERIFY(form.model().Stopped);
  QCOMPARE(form.model().StepCounter, expected.stepsDone);
  for (int i = 1; i <= MaxTaons; ++i) {
    QCOMPARE(BitsOf(form.model().PosX[i]), BitsOf(oracle.PosX[i]));
    QCOMPARE(BitsOf(form.model().PosZ[i]), BitsOf(oracle.PosZ[i]));
  }
  // The view copes with whatever the positions hold.
  Control<QToolButton>(form, "DaoTeta")->click();
  Control<QAction>(form, "MoveToCenter")->trigger();
  form.repaint();
  QTest::qWait(1);
}

void BadFilesTest::oddValuesLoadShowAndRunAsTheCoreSays() {
  QFETCH(FieldOf, field);
  QFETCH(Extended, value);
  QFETCH(bool, listed);
  FormHarness h;
  Model m = SampleModel();
  field(m) = value;
  const std::string path = h.PathOf("odd.kvl");
  WriteConfiguration(m, path);
  app::TMainForm& form = h.CreateShown();
  h.dialogs.openAnswers.push_back(QString::fromStdString(path));
  Control<QAction>(form, "Open1")->trigger();
  QCOMPARE(h.dialogs.errors, QStringList{});
  QCOMPARE(BitsOf(field(form.model())), BitsOf(value));
  QCOMPARE(Control<QLineEdit>(form, "EditDT")->text(), app::NumberText(form.model().Dt));
  if (listed) QVERIFY(ListingShows(form, app::NumberText(value)));
  RunAgainstTheCore(h);
}

void BadFilesTest::presenceBytesOtherThanZeroAndOne_data() {
  QTest::addColumn<int>("taon");
  QTest::addColumn<int>("byte");
  for (const int taon : {2, 50}) {
    for (const int byte : {2, 128, 255}) {
      QTest::addRow("taon %d, byte %d", taon, byte) << taon << byte;
    }
  }
}

void BadFilesTest::presenceBytesOtherThanZeroAndOne() {
  QFETCH(int, taon);
  QFETCH(int, byte);
  FormHarness h;
  Model m = SampleModel();
  m.PosX[50] = 0.75L;  // so that a slot made present does not sit on taon 1
  const std::string path = h.PathOf("present.kvl");
  WriteConfiguration(m, path);
  QByteArray bytes = FormHarness::ReadBytes(path);
  bytes[static_cast<int>(record_layout::PresentByteOffset(taon))] = static_cast<char>(byte);
  FormHarness::WriteBytes(path, bytes);
  app::TMainForm& form = h.CreateShown();
  h.dialogs.openAnswers.push_back(QString::fromStdString(path));
  Control<QAction>(form, "Open1")->trigger();
  QCOMPARE(h.dialogs.errors, QStringList{});
  QCOMPARE(int(form.model().TaonPresent[taon]), byte);
  RunAgainstTheCore(h);
  // Saved back, the byte is what was read.
  Control<QAction>(form, "Save1")->trigger();
  QCOMPARE(int(static_cast<unsigned char>(
               FormHarness::ReadBytes(path)[static_cast<int>(record_layout::PresentByteOffset(taon))])),
           byte);
}

// With the FV rules off nothing compares positions: a NaN in one present
// taon spreads through the forces to the others without a fault. With them
// on, the first comparison of taon 1's or 2's values meets it.
void BadFilesTest::aQuietNanSpreadsUntilAComparisonMeetsIt() {
  FormHarness h;
  Model m = SampleModel();
  m.PosY[3] = FromParts(0xC000000000000000, 0x7FFF);
  const std::string path = h.StartOn(m, "nan.kvl");
  app::TMainForm& form = h.CreateShown();
  auto* fv = Control<QCheckBox>(form, "FV");
  auto* go = Control<QPushButton>(form, "Go");
  fv->setChecked(false);
  RunUntil(form, 3);
  QCOMPARE(h.dialogs.errors, QStringList{});
  QCOMPARE(form.model().StepCounter, 3);
  QVERIFY(std::isnan(form.model().PosY[1]));
  QVERIFY(std::isnan(form.model().PosY[2]));
  fv->setChecked(true);
  // The first step with the rules on meets the NaN. A run that does not
  // fault is stopped at ten times that many steps, so the checks below fail
  // instead of the test waiting for ever.
  constexpr int StepCap = 3 + 10;
  form.setStepObserver([&form, go] {
    if (form.model().StepCounter >= StepCap) go->click();
  });
  go->click();
  QCOMPARE(h.dialogs.errors, QStringList{QStringLiteral("Invalid floating point operation.")});
  QCOMPARE(form.model().StepCounter, 3);
  go->click();
  form.setStepObserver(nullptr);
  QVERIFY(form.model().Stopped);
}

KELVORA_WINDOW_TEST(bad_files_test, BadFilesTest)
#include "bad_files_test.moc"
