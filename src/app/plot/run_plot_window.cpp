#include "app/plot/run_plot_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <algorithm>
#include <iterator>

#include "app/platform/dialogs.h"
#include "app/plot/plot_files.h"

namespace kelvora::app {

namespace {

// Each figure's check box: its object name and its caption, in the order
// of Figure.
struct FigureBox {
  const char* name;
  const char* caption;
};
constexpr FigureBox FigureBoxes[] = {
    {"ShowKineticEnergy", "Kinetic energy"},
    {"ShowTotalEnergy", "Total energy"},
    {"ShowMaxSpeed", "Largest speed"},
    {"ShowMomentum", "|Momentum|"},
};
static_assert(std::size(FigureBoxes) == AllFigures.size());

const FigureBox& BoxOf(Figure f) { return FigureBoxes[static_cast<std::size_t>(f)]; }

}  // namespace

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

  // Two rows, so that every control keeps its full caption at the
  // window's minimum size: the lines to show, then the scale and saving.
  auto* figures = new QHBoxLayout;
  for (const Figure f : AllFigures) {
    auto* box = new QCheckBox(QString::fromUtf8(BoxOf(f).caption), this);
    box->setObjectName(QString::fromLatin1(BoxOf(f).name));
    box->setChecked(chart_->Shown(f));
    connect(box, &QCheckBox::toggled, this, [this, f](bool on) { chart_->SetShown(f, on); });
    figures->addWidget(box);
    shownBoxes_[static_cast<std::size_t>(f)] = box;
  }
  figures->addStretch();
  auto* controls = new QHBoxLayout;
  controls->addWidget(logScale_);
  controls->addStretch();
  controls->addWidget(saveData);
  controls->addWidget(savePicture);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(view_, 1);
  layout->addLayout(figures);
  layout->addLayout(controls);
  setMinimumSize(MinimumWidth, MinimumHeight);
  resize(DefaultWidth, DefaultHeight);
  if (parent != nullptr) PlaceBeside(*parent->window());

  refresh_->setSingleShot(true);
  refresh_->setInterval(RefreshMs);
  connect(refresh_, &QTimer::timeout, this, &RunPlotWindow::Refresh);
  connect(logScale_, &QCheckBox::toggled, this, [this](bool on) { chart_->SetLogScale(on); });
  connect(saveData, &QPushButton::clicked, this, [this] { errors_.Run([this] { SaveData(); }); });
  connect(savePicture, &QPushButton::clicked, this, [this] { errors_.Run([this] { SavePicture(); }); });
}

void RunPlotWindow::AddStep(const Model& m, std::int64_t step) {
  // The potential pass shares the pairs out over the worker pool as a
  // step does.
  samples_.Offer(step, [&m, step](bool withPotential) {
    return withPotential ? ComputeRowStats(m, step, 0) : ComputeRunStats(m, step);
  });
  ScheduleRefresh();
}

void RunPlotWindow::SetRunawayStep(std::optional<std::int64_t> step) {
  if (step == chart_->RunawayStep()) return;
  chart_->SetRunawayStep(step);
}

void RunPlotWindow::PlaceBeside(const QWidget& main) {
  const QRect frame = main.frameGeometry();
  const QRect room = main.screen()->availableGeometry();
  // The window's frame is not known before it is shown: take the main
  // window's as the measure.
  const QSize border = frame.size() - main.size();
  const int wanted = width() + border.width(), least = MinimumWidth + border.width();
  const int outerHeight = height() + border.height();
  const int top = std::clamp(frame.top(), room.top(), std::max(room.top(), room.bottom() + 1 - outerHeight));
  const int right = room.right() - frame.right(), left = frame.left() - room.left();
  if (right >= least || left >= least) {
    const bool onRight = right >= least;
    const int outerWidth = std::min(wanted, onRight ? right : left);
    resize(outerWidth - border.width(), height());
    move(onRight ? frame.right() + 1 : frame.left() - outerWidth, top);
    return;
  }
  // No room beside it: as narrow as it may be, against the screen's left
  // edge and below the menu bar, over the main window's drawing area and
  // clear of its controls, which lie on its right.
  const auto* window = qobject_cast<const QMainWindow*>(&main);
  const QWidget* menu = window != nullptr ? window->menuWidget() : nullptr;
  const int menuBottom = menu != nullptr ? menu->mapToGlobal(QPoint(0, menu->height())).y() : main.geometry().top();
  resize(std::max(MinimumWidth, left - border.width()), height());
  move(room.left(), std::max(menuBottom, room.top()));
}

void RunPlotWindow::ScheduleRefresh() {
  // The first change after a redraw starts the timer; later ones wait for it.
  if (!refresh_->isActive()) refresh_->start();
}

void RunPlotWindow::Refresh() {
  if (samples_.TakeChanged()) chart_->Show(samples_.Kept());
}

void RunPlotWindow::SetLogScale(bool on) { logScale_->setChecked(on); }

void RunPlotWindow::SetShown(Figure f, bool shown) { shownBoxes_[static_cast<std::size_t>(f)]->setChecked(shown); }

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
