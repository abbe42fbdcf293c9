#include "app/plot/run_plot_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QChartView>

#include "app/platform/dialogs.h"
#include "app/plot/plot_files.h"
#include "app/plot/run_chart.h"

namespace kelvora::app {

RunPlotWindow::RunPlotWindow(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window),
      dialogs_(dialogs),
      errors_(dialogs, this),
      chart_(new RunChart),
      view_(new QChartView(chart_, this)),
      logScale_(new QCheckBox(QStringLiteral("Log scale"), this)),
      refresh_(new QTimer(this)) {
  setObjectName(QStringLiteral("RunPlot"));
  setWindowTitle(QStringLiteral("Run Plot"));
  setAttribute(Qt::WA_DeleteOnClose);
  view_->setObjectName(QStringLiteral("RunChartView"));
  // Plain lines: antialiasing would double what a redraw costs the run.
  view_->setRenderHint(QPainter::Antialiasing, false);
  logScale_->setObjectName(QStringLiteral("LogScale"));
  auto* saveData = new QPushButton(QStringLiteral("Save Data..."), this);
  saveData->setObjectName(QStringLiteral("SaveData"));
  auto* savePicture = new QPushButton(QStringLiteral("Save Picture..."), this);
  savePicture->setObjectName(QStringLiteral("SavePicture"));

  auto* controls = new QHBoxLayout;
  controls->addWidget(logScale_);
  controls->addStretch();
  controls->addWidget(saveData);
  controls->addWidget(savePicture);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(controls);
  resize(640, 420);

  refresh_->setSingleShot(true);
  refresh_->setInterval(RefreshMs);
  connect(refresh_, &QTimer::timeout, this, &RunPlotWindow::Refresh);
  connect(logScale_, &QCheckBox::toggled, this, [this](bool on) { chart_->SetLogScale(on); });
  connect(saveData, &QPushButton::clicked, this, [this] { errors_.Run([this] { SaveData(); }); });
  connect(savePicture, &QPushButton::clicked, this, [this] { errors_.Run([this] { SavePicture(); }); });
}

void RunPlotWindow::AddStep(const Model& m, std::int64_t step) {
  samples_.Offer(ComputeRunStats(m, step));
  ScheduleRefresh();
}

void RunPlotWindow::ScheduleRefresh() {
  // The first change after a redraw starts the timer; later ones wait for it.
  if (!refresh_->isActive()) refresh_->start();
}

void RunPlotWindow::Refresh() {
  if (samples_.TakeChanged()) chart_->Show(samples_.Kept());
}

void RunPlotWindow::SetLogScale(bool on) { logScale_->setChecked(on); }

void RunPlotWindow::SaveData() {
  const std::optional<QString> path = dialogs_.SaveExportName(this, CsvExport());
  if (!path) return;
  WriteExport(*path, RunLogText(samples_.Kept()));
}

void RunPlotWindow::SavePicture() {
  const std::optional<QString> path = dialogs_.SaveExportName(this, PngExport());
  if (!path) return;
  // The picture shows every sample taken so far, not the last redraw's.
  Refresh();
  const QByteArray png = PngOf(*view_);
  WriteExport(*path, png.toStdString());
}

}  // namespace kelvora::app
