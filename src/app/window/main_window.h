#pragma once
// The main window: the drawing area with the taon cloud or the figure, and
// below it the bottom panel with the file name, the listing and comment
// pages and, on the right, the view controls, the run control and the
// parameter panel. It owns the model and the view state, composes the
// panels and answers their signals with the handlers below.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "app/platform/error_report.h"
#include "app/window/draw_rate.h"
#include "app/window/main_state.h"
#include "app/window/scene_canvas.h"
#include "kelvora/model.h"
#include "kelvora/scene.h"
#include "kelvora/view.h"

class QAction;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTimer;

namespace kelvora::app {

class CommentPage;
class Dialogs;
class GuideWindow;
class ListingPage;
class ParameterPanel;
class RecentFiles;
class RunControl;
class RunPlotWindow;
class SceneWidget;
class TAboutBox;
class TEditDlg;
class ViewControls;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // `startFilePath` is where the configuration to open at the next start
  // is remembered.
  TMainForm(Dialogs& dialogs, std::string startFilePath, QWidget* parent = nullptr);
  ~TMainForm() override;

  Model& model() { return model_; }
  ViewState& view() { return view_; }
  MainState& state() { return state_; }
  const SceneCanvas& canvas() const { return canvas_; }
  SceneArea sceneArea() const;
  TEditDlg* editor() const { return editor_; }
  TAboutBox* aboutBox() const { return aboutBox_; }
  // The help file the last help command asked for.
  QString helpFile() const { return helpFile_; }
  // Whether a run loop is executing right now.
  bool isRunning() const { return runDepth_ > 0; }
  // The run plot window while it is open.
  RunPlotWindow* runPlot() const;
  // The user guide's window while it is open.
  GuideWindow* guideWindow() const;
  // Called after every completed run step (tests stop runs from here).
  void setStepObserver(std::function<void()> observer) { stepObserver_ = std::move(observer); }

  // Handlers, named after control and event.
  void FormCreate();
  void FormPaint();
  void FormResize();
  void FormMouseDown(Qt::MouseButton button, int x, int y);
  void FormMouseUp(Qt::MouseButton button, int x, int y);
  void TimerTimer();
  void DaoTetaClick();
  void DaoTeta1Click();
  void DaoPsiClick();
  void DaoPsi1Click();
  void DaoPhiClick();
  void DaoPhi1Click();
  void DaoStopClick();
  void DaoForvardClick();
  void DaoBackClick();
  void TrackBarChange();
  void ShowSpinClick();
  void ShowNumbersOfPointsClick();
  void MoveToCenterClick();
  // Opens the run plot, or raises it when it is open already.
  void RunPlotClick();
  void Left1Click();
  void Right1Click();
  void Up1Click();
  void Down1Click();
  void GoClick();
  // One step of the run loop while no run is going (Ctrl+T, "Step").
  void StepClick();
  // View > "Draw every step" and "Draw at display rate".
  void DrawEveryStepClick();
  void DrawAtDisplayRateClick();
  // File > Recent: opens the entry as File > Open does; an entry that can
  // no longer be read changes nothing, and a missing one leaves the list.
  void OpenRecentClick(const QString& path);
  void LTimeDblClick();
  void Null00Click();
  void EditDTExit();
  void EditParamExit(int index);
  void DaonsTableDblClick();
  void New1Click();
  void Open1Click();
  // Opens the file named on the command line as File > Open does. A file
  // that cannot be read shows Open's error box and changes nothing, so the
  // window stays as its start-up left it.
  void OpenNamedFile(const QString& path);
  void Save1Click();
  void Saveas1Click();
  // Writes the drawing area as a PNG picture, pixel for pixel as shown.
  void SavePicture1Click();
  void Daons1Click();
  void Spiral1Click();
  void Exit1Click();
  void About1Click();
  // Opens the user guide in the program's own window, or says it is
  // missing.
  void UserGuideClick();
  void Help1Click();
  void RusHelpClick();
  void PolHelpClick();
  void CommentChange();
  void CommentExit();

  // Shared routines.
  void Redraw();
  void DrawTaonImage();
  void DrawSpiralImage();
  void FillListing();
  void ShowParameters();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Tab and Shift+Tab follow the window's keyboard order.
  bool focusNextPrevChild(bool next) override;

 private:
  // File > Open's work once a path is chosen.
  void OpenConfiguration(const std::string& path);
  // Building the window.
  void createActions();
  void createMenus();
  void createLayout();
  void createPages(QWidget* pan);
  void connectScene();
  void connectPages();
  void connectViewControls();
  void connectRunControl();
  void connectParameterPanel();
  void placeBottomPanel();
  void createRecentMenu();
  void createStepAndDrawRate();
  // Tab's order through the window: the pages, the file name, the view
  // and run controls, then the parameters.
  void setKeyboardOrder();

  // Runs a handler; a failure ends it and shows the error box.
  void Guarded(const std::function<void()>& handler) { errors_.Run(handler); }
  // Connects `signal` of `sender` to `handler`, run guarded.
  template <class Sender, class Signal>
  void connectHandler(Sender* sender, Signal signal, void (TMainForm::*handler)()) {
    connect(sender, signal, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  }

  // Start-up pieces.
  void StartFromStartFile();
  void FinishStartUp();

  // Run control.
  enum class LoopEnd { Stopped, WindowGone };
  LoopEnd RunLoop(int startCount);
  // Steps 1 to 7 of a loop step: the step, the counter, the drawing as the
  // drawing rate allows, the plot and the step observer.
  void AdvanceOneStep(int& counter);
  void DrawStep();
  // Draws the last step of a run when the drawing rate skipped it.
  void DrawOwedStep();
  void EnableModelCommands(bool enabled);
  // The image commands and zeroing the velocities, offered only between runs.
  void EnableBetweenRunCommands(bool enabled);

  // View helpers.
  void UpdateCenter();
  void RotateByButton(Extended& increment, Extended& angle, Extended change);
  void Pan(Extended& offset, Extended change);
  void ShowScene();

  // File helpers.
  void LoadComment();
  void RememberStartTarget();
  void FillRecentMenu();
  // Puts `path` first in File > Recent.
  void RememberRecent(const std::string& path);
  // A help file when it exists, otherwise the user guide.
  void ShowHelpFile(const QString& helpFile);
  // Asks for a name, makes it the current file and writes the configuration
  // and the start file; the zero-velocity save and Save As share it.
  void SaveUnderChosenName();
  void ShowFileName();
  void ResetStepCounter();

  Dialogs& dialogs_;
  ErrorReport errors_;
  std::string startFilePath_;
  Model model_;
  ViewState view_;
  MainState state_;
  SceneCanvas canvas_;
  QString helpFile_;
  std::function<void()> stepObserver_;
  int runDepth_ = 0;
  bool closePending_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  DrawRate drawRate_;
  std::unique_ptr<RecentFiles> recent_;
  // The controls Tab stops at, in order.
  QList<QWidget*> keyboardOrder_;

  // Menu.
  QMenu* fileMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* images_ = nullptr;
  QMenu* manager1_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* new1_ = nullptr;
  QAction* open1_ = nullptr;
  QAction* save1_ = nullptr;
  QAction* saveas1_ = nullptr;
  QAction* savePicture1_ = nullptr;
  QAction* exit1_ = nullptr;
  QAction* daons1_ = nullptr;
  QAction* spiral1_ = nullptr;
  QAction* showSpin_ = nullptr;
  QAction* showNumbersOfPoints_ = nullptr;
  QAction* moveToCenter_ = nullptr;
  QAction* runPlotAction_ = nullptr;
  QAction* left1_ = nullptr;
  QAction* right1_ = nullptr;
  QAction* up1_ = nullptr;
  QAction* down1_ = nullptr;
  QAction* help1_ = nullptr;
  QAction* rusHelp_ = nullptr;
  QAction* polHelp_ = nullptr;
  QAction* about1_ = nullptr;
  QAction* userGuide_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QAction* step1_ = nullptr;
  QAction* drawEveryStep_ = nullptr;
  QAction* drawAtDisplayRate_ = nullptr;

  // Window parts.
  QWidget* client_ = nullptr;
  SceneWidget* scene_ = nullptr;
  QWidget* pan_ = nullptr;
  QWidget* panel1_ = nullptr;
  QLineEdit* fName_ = nullptr;
  QTabWidget* pageControl_ = nullptr;
  ListingPage* listingPage_ = nullptr;
  CommentPage* commentPage_ = nullptr;
  ViewControls* viewControls_ = nullptr;
  RunControl* runControl_ = nullptr;
  ParameterPanel* parameterPanel_ = nullptr;
  QTimer* timer_ = nullptr;

  TEditDlg* editor_ = nullptr;
  TAboutBox* aboutBox_ = nullptr;
  // Deletes itself when closed; while it exists every run step is sampled.
  QPointer<RunPlotWindow> runPlot_;
  // Deletes itself when closed.
  QPointer<GuideWindow> guide_;
};

}  // namespace kelvora::app
