// Makes the user guide's pictures with the program itself, so that they
// always show the program as it is built: the main window over a known
// cloud after a short run, its listing page, the taon editor, the run plot
// and the shell function U_P(r) of the force law, taken from the program's
// own potential energy. Usage: kelvora_guide_shots OUTPUT_FOLDER (offscreen
// platform).
//
// Everything is fixed (the cloud, the steps, the window sizes), so the same
// build makes the same pictures.

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "app/editor/edit_dialog.h"
#include "app/platform/dialogs.h"
#include "app/plot/plot_files.h"
#include "app/plot/run_chart.h"
#include "app/plot/run_plot_window.h"
#include "app/window/main_window.h"
#include "kelvora/config_file.h"
#include "kelvora/model.h"
#include "kelvora/run_stats.h"

namespace {

using kelvora::Extended;
using kelvora::Model;
using kelvora::app::TMainForm;

constexpr int StepsShown = 150;

// Any question or message means the pictures would not show what the guide
// describes: stop the build with it.
class NoDialogs : public kelvora::app::Dialogs {
 public:
  std::optional<QString> OpenFileName(QWidget*) override { Fail("an open dialog"); }
  std::optional<QString> SaveFileName(QWidget*) override { Fail("a save dialog"); }
  std::optional<QString> SaveAsFileName(QWidget*) override { Fail("a Save As dialog"); }
  std::optional<QString> SaveExportName(QWidget*, const kelvora::app::ExportType&) override {
    Fail("an export dialog");
  }
  bool Confirm(QWidget*, const QString& question) override { Fail(question); }
  kelvora::app::SaveChoice AskSaveChanges(QWidget*, const QString& name) override {
    Fail("Save changes to " + name + "?");
  }
  void Information(QWidget*, const QString& text) override { Fail(text); }
  void Error(QWidget*, const QString& text) override { Fail(text); }

 private:
  [[noreturn]] static void Fail(const QString& what) {
    std::fprintf(stderr, "kelvora_guide_shots: unexpected %s\n", qPrintable(what));
    std::exit(1);
  }
};

// 100 taons at rest on a spiral through a ball of radius 3 (evenly spread
// directions, radii growing with the cube root so the density is even),
// every group with the easy square's parameters.
Model KnownCloud() {
  Model m;
  m.TaonCount = kelvora::MaxTaons;
  m.Dt = 0.001L;
  const Extended params[] = {1, 2.718L, 5, 10, 20, 30};
  for (int g = 1; g <= 3; ++g) {
    for (int letter = 0; letter < kelvora::ParamsPerGroup; ++letter) {
      m.GroupParams[kelvora::ParamOf(g, letter)] = params[letter];
    }
  }
  const Extended golden = std::numbers::pi_v<long double> * (3 - std::sqrt(5.0L));
  for (int i = 1; i <= m.TaonCount; ++i) {
    const Extended t = (i - 0.5L) / m.TaonCount;
    const Extended z = 1 - 2 * t;
    const Extended ring = std::sqrt(1 - z * z);
    const Extended radius = 3 * std::cbrt(t);
    m.TaonPresent[i] = 1;
    m.PosX[i] = radius * ring * std::cos(golden * i);
    m.PosY[i] = radius * ring * std::sin(golden * i);
    m.PosZ[i] = radius * z;
    kelvora::SyncTaonCopies(m, i);
  }
  return m;
}

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void Save(QWidget& widget, const QDir& folder, const char* name) {
  Settle();
  kelvora::app::WriteExport(folder.filePath(QString::fromLatin1(name)), kelvora::app::PngOf(widget).toStdString());
}

// U_P at distance r for a shell of size P = 1: the potential energy of two
// taons of group 1 at that distance with A1 = 1, B1 = 1 and the other
// shells so large (100) that their terms vanish there, is -U_B(r).
Extended ShellAt(Extended r) {
  Model m;
  m.TaonCount = kelvora::MaxTaons;
  for (int g = 1; g <= 3; ++g) {
    for (int letter = 0; letter < kelvora::ParamsPerGroup; ++letter) {
      m.GroupParams[kelvora::ParamOf(g, letter)] = letter == kelvora::ParamA || letter == kelvora::ParamB ? 1 : 100;
    }
  }
  m.TaonPresent[1] = m.TaonPresent[2] = 1;
  m.PosX[2] = r;
  kelvora::RunStats s;
  kelvora::AddPotentialEnergy(m, s, 1);
  return -*s.PotentialEnergy;
}

// The shell function against r / P, over the bump and either side of it.
void SaveShellPicture(const QDir& folder) {
  constexpr int Points = 400;
  constexpr Extended From = 0.6L, To = 1.3L;
  auto* series = new QLineSeries;
  series->setName(QStringLiteral("U_P(r) = x^((2.5 - x^20) / (0.1 x)),  x = 1.029 r / P"));
  for (int i = 0; i <= Points; ++i) {
    const Extended r = From + (To - From) * i / Points;
    series->append(static_cast<double>(r), static_cast<double>(ShellAt(r)));
  }
  auto* chart = new QChart;
  chart->addSeries(series);
  auto* distance = new QValueAxis;
  distance->setTitleText(QStringLiteral("r / P"));
  distance->setRange(static_cast<double>(From), static_cast<double>(To));
  distance->setTickCount(8);
  distance->setLabelFormat(QStringLiteral("%.1f"));
  auto* value = new QValueAxis;
  value->setTitleText(QStringLiteral("U_P"));
  value->setRange(0, 1.4);
  value->setTickCount(8);
  value->setLabelFormat(QStringLiteral("%.1f"));
  chart->addAxis(distance, Qt::AlignBottom);
  chart->addAxis(value, Qt::AlignLeft);
  series->attachAxis(distance);
  series->attachAxis(value);
  chart->legend()->setAlignment(Qt::AlignTop);
  QChartView view(chart);
  view.setRenderHint(QPainter::Antialiasing, false);
  view.resize(560, 340);
  view.show();
  Save(view, folder, "shell_function.png");
}

void RunSteps(TMainForm& form, int steps) {
  form.setStepObserver([&form, steps] {
    if (form.model().StepCounter == steps) form.GoClick();
  });
  form.GoClick();
  form.setStepObserver(nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kelvora_guide_shots OUTPUT_FOLDER\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "kelvora_guide_shots: cannot create %s\n", argv[1]);
    return 1;
  }
  try {
    // The window shows the configuration's name as given: a name relative
    // to a working folder keeps the pictures free of temporary paths.
    QTemporaryDir work;
    QDir::setCurrent(work.path());
    Model cloud = KnownCloud();
    const std::string configuration = "cloud.kvl";
    kelvora::WriteConfigRecord(cloud, configuration);
    const std::string startFile = work.filePath(QStringLiteral("Start.kvs")).toStdString();
    kelvora::app::WriteExport(QString::fromStdString(startFile), configuration);

    NoDialogs dialogs;
    TMainForm form(dialogs, startFile);
    form.show();
    form.RunPlotClick();
    kelvora::app::RunPlotWindow& plot = *form.runPlot();
    Settle();
    // The size it opens at where the screen has room beside the window.
    plot.resize(kelvora::app::RunPlotWindow::DefaultWidth, kelvora::app::RunPlotWindow::DefaultHeight);
    plot.SetShown(kelvora::app::Figure::TotalEnergy, true);
    RunSteps(form, StepsShown);
    plot.chart().Show(plot.samples().Kept());

    auto* pages = form.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    pages->setCurrentIndex(1);
    Save(form, out, "main_window.png");
    pages->setCurrentIndex(0);
    Save(form, out, "listing.png");
    Save(plot, out, "run_plot.png");
    form.editor()->show();
    Save(*form.editor(), out, "editor.png");
    form.editor()->hide();
    SaveShellPicture(out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelvora_guide_shots: %s\n", e.what());
    return 1;
  }
  return 0;
}
