// Where everything sits: the drawing area above, the bottom panel `Pan`
// with the file name and the two pages on the left and `Panel1` on the
// right, and how the panels' signals reach the window's handlers.

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "app/panels/comment_page.h"
#include "app/panels/listing_page.h"
#include "app/panels/parameter_panel.h"
#include "app/panels/run_control.h"
#include "app/panels/view_controls.h"
#include "app/platform/fonts.h"
#include "app/window/main_window.h"
#include "app/window/scene_widget.h"

namespace kelvora::app {

namespace {

// Fixed height of the bottom panel, whatever the window's size.
constexpr int PanHeight = 182;
// Fixed width of Panel1, pinned to the bottom panel's right edge.
constexpr int Panel1Width = 243;

QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
  // Without a filled background the panel would be transparent over the client area.
  panel->setAutoFillBackground(true);
  return panel;
}

}  // namespace

void TMainForm::createLayout() {
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("Client"));
  setCentralWidget(client_);
  scene_ = new SceneWidget(canvas_, client_);
  scene_->setObjectName(QStringLiteral("Scene"));
  pan_ = Panel(client_, "Pan");
  panel1_ = Panel(pan_, "Panel1");
  // The three panels' controls inherit this font unless they set their own.
  panel1_->setFont(SerifFont(13, true));

  fName_ = new QLineEdit(QStringLiteral("File Name"), pan_);
  fName_->setObjectName(QStringLiteral("FName"));
  fName_->setFont(SansFont(11, true));
  fName_->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; color: blue; }"));
  // This sits just under the page control, which ends at y 152; FormResize later stretches its
  // width.
  fName_->setGeometry(0, 153, 353, 21);

  createPages(pan_);
  // The three panels share Panel1, their controls interleaved.
  viewControls_ = new ViewControls(panel1_);
  runControl_ = new RunControl(panel1_);
  parameterPanel_ = new ParameterPanel(panel1_);

  timer_ = new QTimer(this);
  // The timer ticks every 300 ms from the start; TimerTimer decides each time whether anything is
  // drawn.
  timer_->setInterval(300);
  connectHandler(timer_, &QTimer::timeout, &TMainForm::TimerTimer);
  timer_->start();

  connectScene();
  connectPages();
  connectViewControls();
  connectRunControl();
  connectParameterPanel();

  // The client gets its design size before the first placement. At 596×377 the bottom panel starts
  // at y 195, the drawing area is 596×195 and Panel1 starts at x 353, the file name box's width.
  client_->resize(596, 377);
  placeBottomPanel();
}

void TMainForm::createPages(QWidget* pan) {
  pageControl_ = new QTabWidget(pan);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  pageControl_->setGeometry(2, 0, 349, 152);
  // Tab focus only: clicking a tab does not take focus, yet focusNextPrevChild, which requires
  // Qt::TabFocus, can still stop here.
  pageControl_->setFocusPolicy(Qt::TabFocus);
  listingPage_ = new ListingPage;
  pageControl_->addTab(listingPage_, QStringLiteral("Listing"));
  commentPage_ = new CommentPage;
  pageControl_->addTab(commentPage_, QStringLiteral("Commentary"));
  pageControl_->setCurrentIndex(0);
}

void TMainForm::connectScene() {
  connect(scene_, &SceneWidget::mousePressed, this,
          [this](Qt::MouseButton b, int x, int y) { Guarded([=, this] { FormMouseDown(b, x, y); }); });
  connect(scene_, &SceneWidget::mouseReleased, this,
          [this](Qt::MouseButton b, int x, int y) { Guarded([=, this] { FormMouseUp(b, x, y); }); });
  // Each wheel notch is one press of the zoom buttons.
  connect(scene_, &SceneWidget::wheelTurned, this, [this](int notches) {
    Guarded([=, this] {
      // Positive notches zoom forward and negative ones back, so −2 presses the back button twice
      // and 0 does nothing. All notches run in one Guarded call, so a failure skips those still
      // left.
      for (int n = 0; n < notches; ++n) DaoForvardClick();
      for (int n = 0; n > notches; --n) DaoBackClick();
    });
  });
}

void TMainForm::connectPages() {
  connectHandler(listingPage_, &ListingPage::tableDoubleClicked, &TMainForm::DaonsTableDblClick);
  // Marking the comment as changed cannot fail.
  connect(commentPage_, &CommentPage::changed, this, [this] { CommentChange(); });
  connectHandler(commentPage_, &CommentPage::exited, &TMainForm::CommentExit);
}

void TMainForm::connectViewControls() {
  // Every signal and handler here takes no arguments, so one loop can connect them all.
  const std::pair<void (ViewControls::*)(), void (TMainForm::*)()> handlers[] = {
      {&ViewControls::daoBackClicked, &TMainForm::DaoBackClick},
      {&ViewControls::daoTetaClicked, &TMainForm::DaoTetaClick},
      {&ViewControls::daoPsiClicked, &TMainForm::DaoPsiClick},
      {&ViewControls::daoPhiClicked, &TMainForm::DaoPhiClick},
      {&ViewControls::daoStopClicked, &TMainForm::DaoStopClick},
      {&ViewControls::daoPhi1Clicked, &TMainForm::DaoPhi1Click},
      {&ViewControls::daoForvardClicked, &TMainForm::DaoForvardClick},
      {&ViewControls::daoTeta1Clicked, &TMainForm::DaoTeta1Click},
      {&ViewControls::daoPsi1Clicked, &TMainForm::DaoPsi1Click},
      {&ViewControls::trackBarChanged, &TMainForm::TrackBarChange},
  };
  for (const auto& [signal, handler] : handlers) connectHandler(viewControls_, signal, handler);
}

void TMainForm::connectRunControl() {
  connectHandler(runControl_, &RunControl::goClicked, &TMainForm::GoClick);
  connectHandler(runControl_, &RunControl::nullClicked, &TMainForm::Null00Click);
  connectHandler(runControl_, &RunControl::timeDoubleClicked, &TMainForm::LTimeDblClick);
}

void TMainForm::connectParameterPanel() {
  connectHandler(parameterPanel_, &ParameterPanel::dtExited, &TMainForm::EditDTExit);
  // paramExited carries the parameter's index, which connectHandler's no-argument handlers cannot
  // take.
  connect(parameterPanel_, &ParameterPanel::paramExited, this,
          [this](int index) { Guarded([this, index] { EditParamExit(index); }); });
}

void TMainForm::placeBottomPanel() {
  const int w = client_->width(), h = client_->height();
  // The bottom panel spans the full width at the bottom and the drawing area takes the rest. Its
  // height is clamped at 0 when the client is shorter than 182; below a width of 243, Panel1's x
  // goes negative.
  pan_->setGeometry(0, h - PanHeight, w, PanHeight);
  scene_->setGeometry(0, 0, w, std::max(h - PanHeight, 0));
  panel1_->setGeometry(w - Panel1Width, 0, Panel1Width, PanHeight);
}

void TMainForm::FormResize() {
  // Everything left of Panel1 is shared by the file name and the pages, so this relies on
  // placeBottomPanel having run.
  const int left = panel1_->x();
  UpdateCenter();
  fName_->resize(left - 2, fName_->height());
  commentPage_->FitSize(left, pageControl_->height());
  // At a width of 800, left is 557, so the file name box becomes 555 wide and the page control
  // 552.
  pageControl_->resize(left - 5, pageControl_->height());
  listingPage_->FitWidth(left);
  Redraw();
}

}  // namespace kelvora::app
