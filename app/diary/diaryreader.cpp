/*
 * Runs slow reads of the diary one after another in a second thread. Run posts a task to that
 * thread's event loop, where DiaryReaderTasks opens a Diary of its own at first use; the task
 * turns a failure into text through FailureOf and answers with a signal. Two atomics reach a task
 * from outside: latestCount_ outdates counts, and cancelExport_ stops an export.
 */
#include "app/diary/diaryreader.h"

#include <optional>
#include <utility>

#include "app/kit/utf8.h"
#include "diary/csv_export.h"

namespace vitogram {

// What lives in the reader's thread: the connection of its own, opened at
// the first task.
class DiaryReaderTasks : public QObject {
 public:
  DiaryReaderTasks(std::filesystem::path path, DiaryOptions options)
      : path_(std::move(path)), options_(std::move(options)) {}

  Diary& Opened() {
    // When opening throws, diary_ stays empty and the next task tries again.
    if (!diary_) diary_.emplace(path_, options_);
    return *diary_;
  }

 private:
  std::filesystem::path path_;
  DiaryOptions options_;
  std::optional<Diary> diary_;
};

namespace {

// The message of what a task threw.
template <class Task>
QString FailureOf(Task&& task) {
  // An exception must not leave a task, since Qt's event loop does not carry it further.
  try {
    task();
  } catch (const std::exception& failure) {
    return FromUtf8(failure.what());
  }
  return {};
}

}  // namespace

DiaryReader::DiaryReader(const Diary& diary, QObject* parent)
    : QObject(parent), path_(diary.Path()), options_(diary.Options()) {}

DiaryReader::~DiaryReader() {
  // Set before waiting: the thread quits only after the task under way returns, and this makes an
  // export return early.
  cancelExport_ = true;
  ForgetCounts();
  if (!tasks_) return;
  thread_.quit();
  thread_.wait();
  // An object may be deleted from another thread once its own has ended, hence after wait().
  delete tasks_;
}

template <class Task>
void DiaryReader::Run(Task&& task) {
  if (!tasks_) {
    tasks_ = new DiaryReaderTasks(path_, options_);
    tasks_->moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("DiaryReader"));
    thread_.start();
  }
  QMetaObject::invokeMethod(
      tasks_, [tasks = tasks_, task = std::forward<Task>(task)] { task(*tasks); },
      Qt::QueuedConnection);
}

int DiaryReader::CountPeriod(Date first, Date last, char separator, const NormsChoice& norms) {
  const int count = ++latestCount_;
  Run([this, count, first, last, separator, norms](DiaryReaderTasks& tasks) {
    // Checked before the work, to skip an outdated count, and again after it, as a newer one may
    // have been asked meanwhile.
    if (count != latestCount_) return;
    CountedPeriod period;
    period.failure = FailureOf(
        [&] { period.figures = tasks.Opened().FiguresOfPeriod(first, last, separator, norms); });
    if (count == latestCount_) emit PeriodCounted(count, period);
  });
  return count;
}

void DiaryReader::ForgetCounts() {
  ++latestCount_;
}

void DiaryReader::Check(std::uint64_t opening) {
  Run([this, opening](DiaryReaderTasks& tasks) {
    if (FailureOf([&] { tasks.Opened().Check(); }).isEmpty()) emit Checked(opening);
  });
}

void DiaryReader::Export(Date first, Date last, std::filesystem::path target) {
  cancelExport_ = false;
  Run([this, first, last, target = std::move(target)](DiaryReaderTasks& tasks) {
    const auto daysFrom = [first](Date day) {
      return (std::chrono::sys_days{day} - std::chrono::sys_days{first}).count() + 1;
    };
    const auto days = daysFrom(last);
    int told = -1;
    ExportOutcome outcome;
    outcome.failure = FailureOf([&] {
      std::optional<std::vector<UnwritableDay>> left =
          ExportCsv(tasks.Opened(), first, last, target, [&](Date written) {
            // From 1 to 31 May days is 31: the first day gives 1 * 1000 / 31 = 32, the last 1000.
            // In ranges over 1000 days neighbours can share a value, which is told once.
            const int thousandths = int(daysFrom(written) * 1000 / days);
            if (thousandths != told) emit ExportProgressed(told = thousandths);
            return !cancelExport_;
          });
      outcome.written = left.has_value();
      if (left) outcome.left = std::move(*left);
    });
    emit Exported(outcome);
  });
}

}  // namespace vitogram
