#pragma once

// The reading of the diary that would keep the windows waiting, done on a
// connection of its own to the diary's file, in a thread of its own: a long
// period's figures, the check of the whole file, the export of a range.
// Nothing in that thread touches a widget: each result comes back as a
// signal, queued to the thread that made the reader. The thread starts at
// the first task, and the connection opens there; a task waits for the one
// before it to end.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

#include <QObject>
#include <QString>
#include <QThread>

#include "diary/diary.h"

namespace vitogram {

// A period's figures as counted, or why they could not be.
struct CountedPeriod {
  PeriodFigures figures;
  QString failure;  // the message, empty when counted
};

// How an export ended.
struct ExportOutcome {
  bool written = false;  // false when cancelled or failed
  std::vector<UnwritableDay> left;
  QString failure;  // the message of a failure, empty for none
};

class DiaryReaderTasks;

class DiaryReader : public QObject {
  Q_OBJECT

 public:
  // Reads the file of `diary`, with its options; `diary` need not outlive
  // the reader.
  explicit DiaryReader(const Diary& diary, QObject* parent = nullptr);
  // Stops an export under way and lets the task under way end.
  ~DiaryReader() override;

  // Counts the figures of the days from `first` to `last` as
  // Diary::FiguresOfPeriod does, and gives the count's number. A newer
  // count replaces this one: a count not yet begun when a newer one is
  // asked is never made, and only the newest is told (PeriodCounted).
  int CountPeriod(Date first, Date last, char separator, const NormsChoice& norms);
  // None of the counts asked so far is told.
  void ForgetCounts();

  // Checks the whole file (Diary::Check); tells Checked with `opening`
  // when the file passed.
  void Check(std::uint64_t opening);

  // Exports the days from `first` to `last` to `target` (ExportCsv),
  // telling the progress as a share of the days in thousandths; ends with
  // Exported.
  void Export(Date first, Date last, std::filesystem::path target);
  // The export under way stops after the day it is writing, leaving no
  // file.
  void CancelExport() { cancelExport_ = true; }

 signals:
  void PeriodCounted(int count, const vitogram::CountedPeriod& period);
  void Checked(quint64 opening);
  void ExportProgressed(int thousandths);
  void Exported(const vitogram::ExportOutcome& outcome);

 private:
  // Runs `task` in the thread, given what lives there.
  template <class Task>
  void Run(Task&& task);

  std::filesystem::path path_;
  DiaryOptions options_;
  QThread thread_;
  DiaryReaderTasks* tasks_ = nullptr;  // lives in the thread
  std::atomic<int> latestCount_{0};
  std::atomic<bool> cancelExport_{false};
};

}  // namespace vitogram
