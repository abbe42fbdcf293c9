/*
 * Builds the main window in a fixed order: the actions first, because the menus add them; then the
 * layout, the recent menu and the step and draw-rate commands. Only then come the access keys,
 * over the finished menu bar, and the keyboard order, whose findChild lookups need every control
 * to exist. The constructor then sizes the window to the design client area plus the menu bar,
 * centres it, runs FormCreate and marks that state as saved. closeEvent puts off closing while a
 * run is going. The application-wide event filter repaints on exposure, lets menu shortcuts win
 * over the focused control and passes client resizes to the layout.
 */
#include "app/window/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "app/window/about_box.h"
#include "app/platform/dialogs.h"
#include "app/editor/edit_dialog.h"
#include "app/platform/fonts.h"
#include "app/panels/comment_page.h"
#include "app/panels/panel_controls.h"
#include "app/panels/run_control.h"
#include "app/platform/program_icon.h"
#include "app/window/menu_access_keys.h"
#include "app/window/recent_files.h"

namespace kelvora::app {

namespace {

// The window's client area at design size, menu bar not included.
constexpr int DesignClientWidth = 596;
constexpr int DesignClientHeight = 377;

}  // namespace

TMainForm::TMainForm(Dialogs& dialogs, std::string startFilePath, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      errors_(dialogs, this),
      startFilePath_(std::move(startFilePath)),
      canvas_(SansFont(11)) {
  setObjectName(QStringLiteral("MainForm"));
  setWindowTitle(QStringLiteral("Kelvora"));
  setWindowIcon(ProgramIcon());
  setFont(SansFont(11));
  createActions();
  createMenus();
  createLayout();
  createRecentMenu();
  createStepAndDrawRate();
  SetMenuAccessKeys(menuBar());
  setKeyboardOrder();
  // The window's height includes the menu bar, so its hinted height is added to the client's 377
  // to keep the drawing area and panels at design size.
  resize(DesignClientWidth, DesignClientHeight + menuBar()->sizeHint().height());
  // rect() starts at the origin, so subtracting its centre from the screen's centre gives the
  // top-left corner that puts the window's middle on the middle of the available screen area; the
  // frame is not counted.
  if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());

  // FormCreate runs only after every control, menu and the keyboard order exist.
  FormCreate();
  // What start-up shows counts as unchanged, whatever it was built from.
  RememberSaved();
  // The editor works on the window's own model and start file path; it stays hidden until it is
  // asked for.
  editor_ = new TEditDlg(model_, dialogs_, startFilePath_, this);
  editor_->hide();
  aboutBox_ = new TAboutBox(this);
  aboutBox_->hide();
  // Menu shortcuts go before the edit boxes' own use of the same keys, and
  // the window's exposures are watched to repaint the scene.
  qApp->installEventFilter(this);
}

TMainForm::~TMainForm() {
  *alive_ = false;
  // Without this, qApp would go on sending every event to a destroyed filter.
  qApp->removeEventFilter(this);
}

void TMainForm::createActions() {
  auto make = [this](const char* name, const QString& text, const QKeySequence& key,
                     void (TMainForm::*handler)()) {
    auto* action = new QAction(text, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) action->setShortcut(key);
    connectHandler(action, &QAction::triggered, handler);
    return action;
  };
  new1_ = make("New1", QStringLiteral("New"), QKeySequence(Qt::Key_F2), &TMainForm::New1Click);
  open1_ = make("Open1", QStringLiteral("Open"), QKeySequence(Qt::Key_F3), &TMainForm::Open1Click);
  save1_ = make("Save1", QStringLiteral("Save"), QKeySequence(Qt::CTRL | Qt::Key_S), &TMainForm::Save1Click);
  saveas1_ = make("Saveas1", QStringLiteral("Save As ..."), {}, &TMainForm::Saveas1Click);
  savePicture1_ = make("SavePicture1", QStringLiteral("Save Picture..."), QKeySequence(Qt::CTRL | Qt::Key_P),
                       &TMainForm::SavePicture1Click);
  exit1_ = make("Exit1", QStringLiteral("Exit"), QKeySequence(Qt::ALT | Qt::Key_X), &TMainForm::Exit1Click);
  daons1_ = make("Daons1", QStringLiteral("Taons"), QKeySequence(Qt::Key_F5), &TMainForm::Daons1Click);
  spiral1_ = make("Spiral1", QStringLiteral("Spiral"), {}, &TMainForm::Spiral1Click);
  showSpin_ = make("ShowSpin", QStringLiteral("ShowSpin"), QKeySequence(Qt::Key_F6), &TMainForm::ShowSpinClick);
  showNumbersOfPoints_ = make("ShowNumbersOfPoints", QStringLiteral("Show Numbers of Points"),
                              QKeySequence(Qt::Key_F7), &TMainForm::ShowNumbersOfPointsClick);
  moveToCenter_ = make("MoveToCenter", QStringLiteral("Move to center"), QKeySequence(Qt::Key_F8),
                       &TMainForm::MoveToCenterClick);
  runPlotAction_ = make("RunPlot", QStringLiteral("Run Plot"), {}, &TMainForm::RunPlotClick);
  left1_ = make("Left1", QStringLiteral("Left"), QKeySequence(Qt::CTRL | Qt::Key_Left), &TMainForm::Left1Click);
  right1_ = make("Right1", QStringLiteral("Right"), QKeySequence(Qt::CTRL | Qt::Key_Right), &TMainForm::Right1Click);
  up1_ = make("Up1", QStringLiteral("Up"), QKeySequence(Qt::CTRL | Qt::Key_Up), &TMainForm::Up1Click);
  down1_ = make("Down1", QStringLiteral("Down"), QKeySequence(Qt::CTRL | Qt::Key_Down), &TMainForm::Down1Click);
  help1_ = make("Help1", QStringLiteral("English Help"), QKeySequence(Qt::Key_F1), &TMainForm::Help1Click);
  rusHelp_ = make("RusHelp", QStringLiteral("Russian Help"), QKeySequence(Qt::CTRL | Qt::Key_F1),
                  &TMainForm::RusHelpClick);
  polHelp_ = make("PolHelp", QStringLiteral("Poland Help"), QKeySequence(Qt::SHIFT | Qt::Key_F1),
                  &TMainForm::PolHelpClick);
  userGuide_ = make("UserGuide", QStringLiteral("User Guide"), {}, &TMainForm::UserGuideClick);
  about1_ = make("About1", QStringLiteral("About"), {}, &TMainForm::About1Click);
  // The two switches show their state as a check mark.
  showSpin_->setCheckable(true);
  showNumbersOfPoints_->setCheckable(true);
}

void TMainForm::createMenus() {
  fileMenu_ = menuBar()->addMenu(QStringLiteral("File"));
  fileMenu_->addActions({new1_, open1_, save1_, saveas1_});
  fileMenu_->addSeparator();
  fileMenu_->addAction(savePicture1_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(exit1_);

  // The Edit menu is added here so that it sits second on the bar, because addMenu appends.
  createEditMenu();

  viewMenu_ = menuBar()->addMenu(QStringLiteral("View"));
  images_ = viewMenu_->addMenu(QStringLiteral("Show Images"));
  images_->setObjectName(QStringLiteral("Images"));
  images_->addActions({daons1_, spiral1_});
  viewMenu_->addActions({showSpin_, showNumbersOfPoints_, moveToCenter_});
  viewMenu_->addSeparator();
  viewMenu_->addAction(runPlotAction_);

  // The pan commands are never shown; only their shortcuts reach them.
  manager1_ = new QMenu(QStringLiteral("Manager"), this);
  manager1_->setObjectName(QStringLiteral("Manager1"));
  manager1_->addActions({left1_, right1_, up1_, down1_});
  // Added to the window itself, the actions keep working shortcuts even though the Manager menu is
  // never put on the bar; eventFilter's actions() includes them.
  addActions({left1_, right1_, up1_, down1_});

  helpMenu_ = menuBar()->addMenu(QStringLiteral("Help"));
  helpMenu_->addActions({userGuide_, help1_, rusHelp_, polHelp_, about1_});
}

void TMainForm::Exit1Click() { close(); }

void TMainForm::closeEvent(QCloseEvent* event) {
  // A run stops after its current step; the window closes once the run
  // has returned, asking first about unsaved changes.
  if (isRunning()) {
    closePending_ = true;
    // closePending_ is set first so that the run, on returning, knows a close is still wanted.
    StopRunForClose();
    event->ignore();
    return;
  }
  // Closing leaves the memo as surely as clicking elsewhere does.
  if (commentPage_->MemoIsFocus() && !errors_.Run([this] { CommentExit(); })) {
    event->ignore();
    return;
  }
  // A false answer keeps the window open and the model as it is.
  if (!MaySetModelAside()) {
    event->ignore();
    return;
  }
  event->accept();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  // Go is the default button while stopped (Enter) and the cancel button
  // while running (Esc).
  if (runControl_->GoTakesKey(event->key())) {
    event->accept();
    runControl_->PressGo();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The filter sees every object's events in the application, so each case checks what it was sent
  // to and everything else passes through unchanged.
  switch (event->type()) {
    case QEvent::Expose:
      // Only the top-level window's own handle counts, and only when it has become exposed; an
      // Expose also arrives when the window is hidden.
      if (watched == windowHandle() && windowHandle()->isExposed()) Guarded([this] { FormPaint(); });
      break;
    case QEvent::ShortcutOverride: {
      auto* widget = qobject_cast<QWidget*>(watched);
      // Keys pressed in the editor, the about box or other windows are left to them.
      if (!widget || widget->window() != this) break;
      const auto* key = static_cast<QKeyEvent*>(event);
      const QKeySequence pressed(key->keyCombination());
      // The parameter and dt boxes keep their own text undo.
      const QList<QAction*> editActions =
          qobject_cast<NumberEdit*>(widget) ? QList<QAction*>() : editMenu_->actions();
      for (const QAction* action : actions() + fileMenu_->actions() + editActions + viewMenu_->actions() +
                                       images_->actions() + helpMenu_->actions()) {
        // Ignoring the override tells Qt the focused control does not want the key, so it goes on
        // as a shortcut. For example, Ctrl+Left in an edit box pans the view instead of moving the
        // cursor by a word. Disabled actions are skipped, which leaves their keys to the control.
        if (!action->shortcut().isEmpty() && action->shortcut() == pressed && action->isEnabled()) {
          event->ignore();
          return true;
        }
      }
      break;
    }
    case QEvent::Resize:
      if (watched == client_) {
        // The bottom panel is placed first because FormResize reads Panel1's new position.
        placeBottomPanel();
        Guarded([this] { FormResize(); });
      }
      break;
    default: break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace kelvora::app
