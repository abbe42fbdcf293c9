// Where everything sits: the drawing area above, the bottom panel `Pan`
// with the file name and the two pages on the left and `Panel1` on the
// right.

#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>

#include "app/fonts.h"
#include "app/listing_table.h"
#include "app/main_window.h"
#include "app/panel_controls.h"
#include "app/scene_widget.h"

namespace kelvora::app {

namespace {

constexpr int PanHeight = 182;
constexpr int Panel1Width = 243;

// Auto-fill makes the panel paint its palette background instead of showing what lies beneath it.
QWidget* Panel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QString::fromLatin1(name));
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
  // Panel1 sits inside Pan, and its bold serif font passes to child widgets that set no font of
  // their own.
  panel1_ = Panel(pan_, "Panel1");
  panel1_->setFont(SerifFont(13, true));

  fName_ = new QLineEdit(QStringLiteral("File Name"), pan_);
  fName_->setObjectName(QStringLiteral("FName"));
  fName_->setFont(SansFont(11, true));
  fName_->setStyleSheet(QStringLiteral("QLineEdit { background: #c0c0c0; color: blue; }"));
  // The page control spans y 0 to 151, so the name box starts just below it, at y 153.
  fName_->setGeometry(0, 153, 353, 21);

  createPages(pan_);
  createViewControls(panel1_);
  createRunControls(panel1_);
  createParameterPanel(panel1_);

  timer_ = new QTimer(this);
  timer_->setInterval(300);
  // Every 300 ms a tick runs TimerTimer through Guarded, as the other handlers are run.
  connect(timer_, &QTimer::timeout, this, [this] { Guarded([this] { TimerTimer(); }); });
  timer_->start();

  // The starting size only matters through placeBottomPanel, which derives every panel's place
  // from it.
  client_->resize(596, 377);
  placeBottomPanel();
}

void TMainForm::createPages(QWidget* pan) {
  pageControl_ = new QTabWidget(pan);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  pageControl_->setGeometry(2, 0, 349, 152);
  pageControl_->setFocusPolicy(Qt::NoFocus);

  // The sheets are made without a parent; addTab gives them the tab widget.
  auto* tabSheet1 = new QWidget;
  tabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  daonsTable_ = new ListingTable(tabSheet1);
  daonsTable_->setObjectName(QStringLiteral("DaonsTable"));
  daonsTable_->setGeometry(0, -2, 349, 125);
  pageControl_->addTab(tabSheet1, QStringLiteral("Listing"));

  auto* tabSheet2 = new QWidget;
  tabSheet2->setObjectName(QStringLiteral("TabSheet2"));
  comment_ = new CommentMemo(tabSheet2);
  comment_->setObjectName(QStringLiteral("Comment"));
  comment_->setGeometry(0, 0, 341, 123);
  comment_->setPlainText(QStringLiteral("No Comment"));
  pageControl_->addTab(tabSheet2, QStringLiteral("Commentary"));
  pageControl_->setCurrentIndex(0);

  connect(daonsTable_, &ListingTable::tableDoubleClicked, this, [this] { Guarded([this] { DaonsTableDblClick(); }); });
  connect(comment_, &QPlainTextEdit::textChanged, this, [this] { CommentChange(); });
  connect(comment_, &CommentMemo::exited, this, [this] { Guarded([this] { CommentExit(); }); });
}

void TMainForm::connectControls() {
  connect(scene_, &SceneWidget::mousePressed, this,
          [this](Qt::MouseButton b, int x, int y) { Guarded([=, this] { FormMouseDown(b, x, y); }); });
  connect(scene_, &SceneWidget::mouseReleased, this,
          [this](Qt::MouseButton b, int x, int y) { Guarded([=, this] { FormMouseUp(b, x, y); }); });
}

// Pins Pan to the client's bottom edge and Panel1 to Pan's right edge. With the client at 596 by
// 377, Pan sits at y 195 and is 182 high, the scene is 596 by 195, and Panel1 starts at x 353. The
// clamp keeps the scene height at 0 when the client is shorter than Pan.
void TMainForm::placeBottomPanel() {
  const int w = client_->width(), h = client_->height();
  pan_->setGeometry(0, h - PanHeight, w, PanHeight);
  scene_->setGeometry(0, 0, w, std::max(h - PanHeight, 0));
  panel1_->setGeometry(w - Panel1Width, 0, Panel1Width, PanHeight);
}

}  // namespace kelvora::app
