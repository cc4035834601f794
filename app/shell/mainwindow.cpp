#include "app/shell/mainwindow.h"

#include <cstdlib>

#include <QDate>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include "app/bmi/bmitab.h"
#include "app/calorie/calorietab.h"
#include "app/chart/charttexts.h"
#include "app/chart/nutrientchart.h"
#include "app/kit/anchors.h"
#include "app/kit/errordisplay.h"
#include "app/kit/focusinview.h"
#include "app/kit/fonts.h"
#include "app/kit/menubar.h"
#include "app/kit/screenfit.h"
#include "app/kit/userfolders.h"
#include "app/kit/usersettings.h"
#include "app/norms/normsdialog.h"
#include "app/shell/diarycommands.h"
#include "app/shell/ownfoodcommands.h"
#include "diary/location.h"

namespace vitogram {
namespace {

// The controls' object names; users' tools and the tests find the controls
// by them.
namespace main_window_names {
constexpr char kWindow[] = "Form1";
constexpr char kClientScroll[] = "ClientScroll";
constexpr char kClientArea[] = "ClientArea";
constexpr char kMenuBar[] = "MainMenu1";
constexpr char kFileMenu[] = "N1";
constexpr char kShowChart[] = "ShowChart";
constexpr char kEditNorms[] = "EditNorms";
constexpr char kExit[] = "N2";
constexpr char kAboutMenu[] = "N3";
constexpr char kHelp[] = "N4";
constexpr char kAbout[] = "N5";
constexpr char kFindFood[] = "FindFood";
constexpr char kTabs[] = "PageControl1";
}  // namespace main_window_names

// Design sizes, in pixels at 96 dpi. The client area is the window's inside
// below the menu bar.
constexpr QSize kMainClientSize(929, 724);
constexpr QPoint kMainScreenPosition(234, 161);
// The window's outer size: the client area with the menu bar, the title bar
// and the borders around it.
constexpr QSize kMainFrameSize(937, 778);

QAction* MakeAction(QMenu* menu, const char* name, const QString& text) {
  QAction* action = menu->addAction(text);
  action->setObjectName(QLatin1String(name));
  return action;
}

// Shows `window`, if there is one, in front of the others with the keyboard
// focus, whether it was hidden or only behind them.
void BringForward(QWidget* window) {
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

MainWindow::MainWindow(OwnFoodCatalogue& foods, const PortionLoader& portions, char separator)
    : foods_(foods),
      catalogue_(foods.Products()),
      portions_(portions),
      separator_(separator),
      settings_(std::make_unique<UserSettings>(UserSettings::FromEnvironment())),
      lastFolders_(std::make_unique<LastFoldersInSettings>(*settings_)),
      norms_(ReadNormsChoice(settings_->Values())) {
  setObjectName(QLatin1String(main_window_names::kWindow));
  setWindowTitle(QStringLiteral("Витограм"));
  setFont(DialogFont());
  // The own foods are in the lists from the start: read before they are made.
  ownFoods_ = new OwnFoodCommands(foods_, separator_, this);
  try {
    ownFoods_->ReadAtStartUp(DiaryPath(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")));
  } catch (const DiaryError&) {
    // No place for a diary: the diary's commands say why when first used.
  }
  CreateClientArea();
  ownFoods_->SetDiary(
      [this]() -> Diary& { return diary_->OpenedDiary(); },
      [this](const std::filesystem::path& file) { diary_->RefuseTheDiaryItself(file); });
  CreateMenus();
  PlaceOnScreen();
  CreateConnections();
  calorieTab_->SetNormsChoice(norms_);
  diary_->SetNormsChoice(norms_);
  // Before the window shows, so that it opens with the fields filled.
  fillProblem_ = diary_->FillIfRemembered();
}

void MainWindow::ShowStartUpProblems() {
  if (!settings_->Problem().empty()) ShowDefaultError(this, settings_->Problem());
  if (!fillProblem_.empty()) ShowDefaultError(this, fillProblem_);
  fillProblem_.clear();
  ownFoods_->ShowStartUpProblem();
}

MainWindow::~MainWindow() = default;

void MainWindow::SetSecondaryWindows(QWidget* helpWindow, QWidget* aboutWindow) {
  helpWindow_ = helpWindow;
  aboutWindow_ = aboutWindow;
}

void MainWindow::CreateClientArea() {
  // The controls keep at least their design places: in a window smaller
  // than designed, scroll bars appear instead of the anchors pulling the
  // controls over one another. Larger, the client area grows with the
  // window and the anchors place the controls.
  auto* scroll = new QScrollArea(this);
  clientScroll_ = scroll;
  scroll->setObjectName(QLatin1String(main_window_names::kClientScroll));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // the controls inside take the focus
  scroll->setWidgetResizable(true);
  auto* clientArea = new QWidget;
  clientArea->setObjectName(QLatin1String(main_window_names::kClientArea));
  clientArea->setMinimumSize(kMainClientSize);
  anchors_ = new Anchors(clientArea, kMainClientSize);
  scroll->setWidget(clientArea);
  setCentralWidget(scroll);
  KeepFocusInView(scroll);

  tabs_ = new QTabWidget(clientArea);
  tabs_->setObjectName(QLatin1String(main_window_names::kTabs));
  anchors_->Add(tabs_, {8, 0, 914, 721}, kAllEdges);
  calorieTab_ = new CalorieTab(foods_, portions_, separator_, *anchors_);
  tabs_->addTab(calorieTab_, QStringLiteral("Калькулятор калорий"));
  bmiTab_ = new BmiTab(separator_, *anchors_);
  tabs_->addTab(bmiTab_, QStringLiteral("ИМТ"));
  tabs_->setCurrentWidget(calorieTab_);
  diary_ = new DiaryCommands(catalogue_, separator_, *calorieTab_, *bmiTab_, *settings_, this);
}

void MainWindow::CreateMenus() {
  auto* bar = new MenuBar(this);
  setMenuBar(bar);
  bar->setObjectName(QLatin1String(main_window_names::kMenuBar));
  QMenu* fileMenu = bar->addMenu(QStringLiteral("&Файл"));
  fileMenu->setObjectName(QLatin1String(main_window_names::kFileMenu));
  // The program's own commands come above «Выход», set apart from it.
  fileMenu->addActions(diary_->RecordingActions());
  showChartAction_ =
      MakeAction(fileMenu, main_window_names::kShowChart, QStringLiteral("Диаграмма"));
  showChartAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  calorieTab_->AddReportAction(showChartAction_);
  fileMenu->addAction(calorieTab_->ClearListsAction());
  fileMenu->addSeparator();
  fileMenu->addActions(diary_->FileActions());
  fileMenu->addSeparator();
  fileMenu->addAction(ownFoods_->EditAction());
  editNormsAction_ = MakeAction(fileMenu, main_window_names::kEditNorms, QStringLiteral("Нормы…"));
  editNormsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  fileMenu->addActions(diary_->PersonalDataActions());
  fileMenu->addSeparator();
  exitAction_ = MakeAction(fileMenu, main_window_names::kExit, QStringLiteral("Выход"));
  QMenu* aboutMenu = bar->addMenu(QStringLiteral("&О программе"));
  aboutMenu->setObjectName(QLatin1String(main_window_names::kAboutMenu));
  helpAction_ = MakeAction(aboutMenu, main_window_names::kHelp, QStringLiteral("Справка"));
  aboutAction_ = MakeAction(aboutMenu, main_window_names::kAbout, QStringLiteral("О программе"));
  bar->GiveMnemonics();

  // The search has no menu entry: nothing new shows until the user asks.
  findFoodAction_ = new QAction(this);
  findFoodAction_->setObjectName(QLatin1String(main_window_names::kFindFood));
  findFoodAction_->setShortcut(QKeySequence::Find);
  findFoodAction_->setShortcutContext(Qt::WindowShortcut);
  addAction(findFoodAction_);

  // The client area keeps its design size below the menu bar.
  resize(kMainClientSize.width(), kMainClientSize.height() + bar->sizeHint().height());
  move(kMainScreenPosition);
}

void MainWindow::PlaceOnScreen() {
  // A screen too small for the designed window, as a laptop's at 1366 x 768
  // or any screen at 200 %, gets the window fitted inside its free area;
  // the client area then scrolls. The frame the window system will add is
  // not known before the window is shown, so the designed frame stands in.
  QScreen* screen = QGuiApplication::screenAt(kMainScreenPosition);
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect design(kMainScreenPosition, kMainFrameSize);
  const QRect available = screen->availableGeometry();
  QRect fitted = FitToScreen(design, available);
  if (fitted == design) return;
  const QSize aroundClientArea = kMainFrameSize - kMainClientSize;
  // Only too low, as a laptop's 1366 x 768 at 100 %: the client area
  // scrolls down, and its vertical scroll bar would take the width of the
  // controls and bring a horizontal one. The window grows by the bar's
  // width where the screen has room for it.
  if (fitted.width() == design.width() && fitted.height() < design.height()) {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                         clientScroll_->verticalScrollBar());
    const QRect wider = FitToScreen(fitted.adjusted(0, 0, bar, 0), available);
    if (wider.width() == fitted.width() + bar) fitted = wider;
  }
  resize(fitted.size() - aroundClientArea + QSize(0, menuBar()->sizeHint().height()));
  move(fitted.topLeft());
}

void MainWindow::CreateConnections() {
  // Closing the main window ends the program.
  connect(exitAction_, &QAction::triggered, this, &QWidget::close);
  connect(helpAction_, &QAction::triggered, this, [this] { BringForward(helpWindow_); });
  connect(aboutAction_, &QAction::triggered, this, [this] { BringForward(aboutWindow_); });
  connect(findFoodAction_, &QAction::triggered, this, &MainWindow::ShowFoodSearch);
  connect(showChartAction_, &QAction::triggered, this, &MainWindow::ShowChart);
  connect(editNormsAction_, &QAction::triggered, this, &MainWindow::EditNorms);
  connect(calorieTab_, &CalorieTab::Reported, this, &MainWindow::FollowPress);
  connect(diary_, &DiaryCommands::AmountsRepeated, this, &MainWindow::ReadyAmount);
  connect(ownFoods_, &OwnFoodCommands::Changed, this, &MainWindow::FollowOwnFoods);
  connect(diary_, &DiaryCommands::DiaryRestored, this,
          [this] { RunHandler(this, [this] { ownFoods_->Reload(); }); });
}

void MainWindow::FollowOwnFoods() {
  calorieTab_->ShowOwnFoods();
  if (chart_) chart_->CatalogueChanged();
}

void MainWindow::ShowFoodSearch() {
  tabs_->setCurrentWidget(calorieTab_);
  calorieTab_->ShowFoodSearch();
}

void MainWindow::ShowChart() {
  if (!chart_) {
    chart_ = new NutrientChart(catalogue_, this);
    connect(chart_, &NutrientChart::FoodChosen, this, &MainWindow::ReadyAmount);
    if (latestFigures_) {
      chart_->ShowFigures(latestFigures_->totals, latestFigures_->lineNorms, latestNorms_,
                          separator_);
      chart_->SetTitle(MealChartTitle(latestPressDay_));
    }
  }
  BringForward(chart_);
}

void MainWindow::FollowPress(const MealFigures& figures) {
  latestFigures_ = figures;
  latestNorms_ = norms_;
  latestPressDay_ = QDate::currentDate();
  if (!chart_) return;
  chart_->ShowFigures(figures.totals, figures.lineNorms, norms_, separator_);
  chart_->SetTitle(MealChartTitle(latestPressDay_));
}

void MainWindow::EditNorms() {
  NormsDialog dialog(
      norms_, calorieTab_->Person(), calorieTab_->PersonText(), separator_,
      [this](const NormsChoice& choice) {
        SettingsValues values = settings_->Values();
        StoreNormsChoice(choice, values);
        settings_->Save(values);
      },
      this);
  if (dialog.exec() == QDialog::Accepted) ApplyNorms(dialog.Choice());
}

void MainWindow::ApplyNorms(const NormsChoice& choice) {
  norms_ = choice;
  calorieTab_->SetNormsChoice(norms_);
  diary_->SetNormsChoice(norms_);
}

void MainWindow::ReadyAmount(int group, int row) {
  tabs_->setCurrentWidget(calorieTab_);
  BringForward(this);
  calorieTab_->MakeAmountCurrent(group, row);
}

}  // namespace vitogram
