/*
 * Own foods are shown from the diary, not from what the user typed: a change is written to the
 * diary first, then the foods are read back and placed in the catalogue. Add, Replace, Delete and
 * Import each pass a small change to Keep, which runs it and reloads. Start-up reading and
 * reloading both end in Show, which fills the catalogue and emits Changed. SetDiary has to come
 * before a change, a reload or an export, because its two callbacks are empty until then; the
 * start-up read goes by path and needs neither.
 */
#include "app/shell/ownfoodcommands.h"

#include <QAction>
#include <QMessageBox>
#include <QWidget>

#include "app/kit/errordisplay.h"
#include "app/kit/productgroups.h"
#include "app/kit/utf8.h"
#include "app/ownfoods/ownfoodswindow.h"

namespace vitogram {
namespace {

namespace own_food_commands_names {
constexpr char kEdit[] = "EditOwnFoods";
constexpr char kLeftOutBox[] = "OwnFoodsLeftOut";
}  // namespace own_food_commands_names

}  // namespace

OwnFoodCommands::OwnFoodCommands(OwnFoodCatalogue& foods, char separator, QWidget* window)
    : QObject(window), foods_(foods), separator_(separator), window_(window) {
  for (std::size_t group = 0; group < kGroupCount; ++group) {
    groups_[group] = GroupName(static_cast<int>(group)).toStdString();
  }
  editAction_ = new QAction(QStringLiteral("Мои продукты…"), this);
  editAction_->setObjectName(QLatin1String(own_food_commands_names::kEdit));
  connect(editAction_, &QAction::triggered, this,
          [this] { RunHandler(window_, [this] { OpenWindow(); }); });
}

OwnFoodCommands::~OwnFoodCommands() {
  // The window was given *this, so it goes while the members are still alive. Null, when it was
  // never opened, is fine for delete.
  delete ownFoodsWindow_;
}

void OwnFoodCommands::ReadAtStartUp(const std::filesystem::path& path) {
  try {
    Show(ReadOwnFoods(path), false);
    // Show was told to open no box, so the text waits here for ShowStartUpProblem.
    if (!foods_.LeftOut().empty()) startUpProblem_ = LeftOutText();
  } catch (const std::exception& e) {
    startUpProblem_ =
        QStringLiteral("Ваши продукты и блюда не показаны в списках: ") + FromUtf8(e.what());
  }
}

void OwnFoodCommands::ShowStartUpProblem() {
  if (startUpProblem_.isEmpty()) return;
  // Emptied before the message is shown, so a further call finds nothing to say.
  const QString problem = std::exchange(startUpProblem_, {});
  ShowDefaultError(window_, problem.toStdString());
}

void OwnFoodCommands::SetDiary(
    std::function<Diary&()> diary,
    std::function<void(const std::filesystem::path&)> refuseTheDiaryItself) {
  diary_ = std::move(diary);
  refuseTheDiaryItself_ = std::move(refuseTheDiaryItself);
}

void OwnFoodCommands::OpenWindow() {
  if (!ownFoodsWindow_) ownFoodsWindow_ = new OwnFoodsWindow(*this, separator_, window_);
  ownFoodsWindow_->show();
  ownFoodsWindow_->raise();
  ownFoodsWindow_->activateWindow();
}

void OwnFoodCommands::Reload() {
  Show(diary_().OwnFoods(), true);
}

void OwnFoodCommands::Show(std::vector<OwnFood> foods, bool tellLeftOut) {
  // The catalogue is filled before the signal, so that followers of Changed read the new foods.
  foods_.Place(std::move(foods));
  emit Changed();
  if (ownFoodsWindow_) ownFoodsWindow_->ShowFoods();
  if (tellLeftOut && !foods_.LeftOut().empty()) {
    QMessageBox box(
        QMessageBox::Information, QStringLiteral("Мои продукты"), LeftOutText(), QMessageBox::Ok,
        ownFoodsWindow_ && ownFoodsWindow_->isVisible() ? static_cast<QWidget*>(ownFoodsWindow_)
                                                        : window_);
    box.setObjectName(QLatin1String(own_food_commands_names::kLeftOutBox));
    // Names come from the user; as plain text, a name with "<" in it is not taken for markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
  }
}

QString OwnFoodCommands::LeftOutText() const {
  QString text = QStringLiteral("Эти ваши продукты не показаны в списках:");
  for (const LeftOutFood& left : foods_.LeftOut()) {
    text += QStringLiteral("\n«") + FromUtf8(ShownText(foods_.Foods()[left.index].product.Name)) +
            QStringLiteral("» — ") + FromUtf8(left.why) + u'.';
  }
  return text + QStringLiteral("\nИзмените их в «Файл» → «Мои продукты…».");
}

template <typename Change>
void OwnFoodCommands::Keep(Change&& change) {
  try {
    change(diary_());
  } catch (...) {
    // What the file holds now is shown all the same, if it can be read.
    try {
      // No box about foods left out here: the failure rethrown below is what the user has to hear.
      // A second failure, in reading, is dropped in its favour.
      Show(diary_().OwnFoods(), false);
    } catch (const std::exception&) {
    }
    throw;
  }
  Reload();
}

void OwnFoodCommands::Add(const OwnFood& food) {
  // A view of one element over `food`, given as pointer and count.
  Keep([&](Diary& diary) { diary.AddOwnFoods({&food, 1}); });
}

void OwnFoodCommands::Replace(const OwnFood& seen, const OwnFood& edited) {
  Keep([&](Diary& diary) { diary.ReplaceOwnFood(seen, edited); });
}

void OwnFoodCommands::Delete(const OwnFood& seen) {
  Keep([&](Diary& diary) { diary.DeleteOwnFood(seen); });
}

std::size_t OwnFoodCommands::Import(const std::filesystem::path& file) {
  const std::vector<OwnFood> foods = ImportOwnFoods(file, groups_, foods_);
  // Nothing to add, so the diary is not opened.
  if (foods.empty()) return 0;
  Keep([&](Diary& diary) { diary.AddOwnFoods(foods); });
  return foods.size();
}

void OwnFoodCommands::Export(const std::filesystem::path& file) const {
  // Has to come before the writing, which would otherwise replace the diary with the export.
  refuseTheDiaryItself_(file);
  ExportOwnFoods(foods_.Foods(), groups_, file);
}

}  // namespace vitogram
