#pragma once

// What the three input pages of the loans and participations input share:
// the loop of a page on the engine, its screen image and field table, and
// the entries of dates and whole numbers.
#include <array>
#include <optional>

#include "background/loans_participations.h"
#include "shared/screen_page_engine.h"

namespace lr {

class LoanInputPage {
 public:
  LoanInputPage(LoansParticipations& program, int k) : program_(program), engine_(program.engine()), k_(k) {}
  virtual ~LoanInputPage() = default;
  LoanInputPage(const LoanInputPage&) = delete;
  LoanInputPage& operator=(const LoanInputPage&) = delete;

  // Runs the page on its record (a new one when it is not defined) until
  // End saves it, a Del leaves with it saved, or Esc or F10 drops it.
  void run(bool defined);

 protected:
  // Where a page comes from in the screen files.
  struct Layout {
    int image = 0;
    int first_table_record = 0;  // counted from 1
    int table_records = 1;
    int field_count = 0;
    std::array<int, 3> help_pages{};
  };

  // The values of a new record.
  virtual void prepareNew() = 0;
  // The page's heading (the screen header is drawn first), then its values.
  virtual void drawHeading() = 0;
  virtual void showValues() = 0;
  // Takes an entered value into the record; false when the field's check
  // refuses it.
  virtual bool accept(int field, const PageResult& result) = 0;
  // Del on a field; true when the record was saved and the page is left.
  virtual bool remove(int field) = 0;
  virtual void save() = 0;
  virtual Layout layout() const = 0;
  virtual int firstField() const { return 1; }

  void showDate(int monthField, int yearField, float date);
  // A date with the month (1..12) or the year (lowYear..highYear) typed,
  // the other part kept; nullopt when the entry is refused.
  static std::optional<float> typedDate(bool month, const PageResult& result, float date, int lowYear, int highYear);
  // The same into the date itself; false when the entry is refused.
  static bool takeDatePart(bool month, const PageResult& result, float& date, int lowYear, int highYear);
  static bool setWhole(float& element, std::optional<int> value);

  LoansParticipations& program_;
  ScreenPageEngine& engine_;
  const int k_;

 private:
  void draw();
  void take(const PageResult& result);
};

}  // namespace lr
