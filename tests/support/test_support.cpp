/*
 * Converts text between the library's string and plain UTF-16 units, builds expected number texts
 * without the library's formatter, and checks notifications. Random texts start as UTF-8 pieces,
 * may gain an odd unit in vector form and go back to the library type. Expected numbers are
 * rounded, printed with '.', marked if inexact and then given the system separator. A recorder
 * gathers deliveries until Take empties it, and both Expect helpers go through Take, so each check
 * covers the time since the previous one.
 */
#include "tests/support/test_support.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/notificationcenter.h"
#include "platform/osutils.h"

namespace test_support {

bool SameValue(double a, double b) {
  // NaN compares unequal to itself, so == alone would report two NaNs as different.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b;
}

bool SameBits(double a, double b) { return SameValue(a, b) && std::signbit(a) == std::signbit(b); }

std::string Printf(char const* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy, taken beforehand.
  va_copy(again, args);
  int const n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  if (n > 0) {
    // One extra char holds the NUL that vsnprintf writes; the last resize drops it. For "abc", n
    // is 3 and the sizes are 4, then 3.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  return out;
}

std::string Show(double v) { return Printf("%.17g", v); }

std::u16string Utf16(quorin_ustring const& text) {
  return std::u16string(text.c_str(), text.c_str() + text.length());
}

quorin_ustring FromUtf16(std::u16string_view units) {
  std::vector<unsigned short> copy(units.begin(), units.end());
  copy.push_back(0);
  return quorin_ustring(copy.data(), static_cast<int>(units.size()));
}

std::u16string Widen(std::string_view bytes) {
  std::u16string out;
  // Going through unsigned char stops sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9 where
  // char is signed.
  for (char c : bytes) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

std::string Escaped(std::u16string_view units) {
  std::string out;
  for (char16_t c : units) {
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
    } else {
      out += Printf("\\u%04X", static_cast<unsigned>(c));
    }
  }
  return out;
}

char SystemSeparator() { return static_cast<char>(quorin::osutils::GetDecimalSeparator()); }

std::string WithSystemSeparator(std::string text) {
  char const separator = SystemSeparator();
  for (char& c : text) {
    if (c == '.') c = separator;
  }
  return text;
}

std::string StripFractionZeros(std::string text) {
  // Without a '.', zeros belong to the integer: "100" stays, while "2.50" becomes "2.5" and "2.00"
  // becomes "2". Text that already has a ',' separator passes unchanged, so strip first.
  if (!text.empty() && text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

Units UnitsOf(quorin_ustring const& text) {
  return Units(text.c_str(), text.c_str() + text.length());
}

quorin_ustring FromUnits(Units const& units) {
  return quorin_ustring(units.data(), static_cast<int>(units.size()));
}

bool ReadDouble(Units const& units, double& value) {
  Units terminated = units;
  // TextToDouble gets a pointer without a length, so the copy supplies the terminator that Units
  // lacks.
  terminated.push_back(0);
  return quorin::osutils::TextToDouble(terminated.data(), value);
}

double Ttof(Units const& units) {
  double value = 0.0;
  ReadDouble(units, value);
  return value;
}

std::string Pick(std::mt19937& rng, std::vector<std::string> const& pieces) {
  // `pieces` must not be empty, or size() - 1 wraps around to a huge index.
  std::uniform_int_distribution<std::size_t> d(0, pieces.size() - 1);
  return pieces[d(rng)];
}

std::string RandomPieces(std::mt19937& rng, std::vector<std::string> const& pieces, int most) {
  std::uniform_int_distribution<int> count(0, most);
  std::string s;
  for (int n = count(rng); n > 0; --n) s += Pick(rng, pieces);
  return s;
}

quorin_ustring WithOddUnits(std::mt19937& rng, std::string const& utf8) {
  Units u = UnitsOf(quorin_ustring(utf8));
  std::uniform_int_distribution<int> chance(0, 9);
  if (chance(rng) == 0) {
    unsigned short const odd[] = {0, 0xD800, 0xDC00, 0xFEFF, 0x00A0, 0x0085};
    // The upper bound is size(), not size() - 1, so the unit can also land at the end or in an
    // empty text.
    std::uniform_int_distribution<std::size_t> where(0, u.size());
    u.insert(u.begin() + static_cast<long>(where(rng)), odd[chance(rng) % 6]);
  }
  return FromUnits(u);
}

double ReferenceRound(double value, int precision) {
  double const a = std::fabs(value);
  double r;
  if (precision == 0) {
    r = static_cast<double>(static_cast<std::int32_t>(a + 0.5));
  } else {
    double scale = 10.0;
    for (int k = 1; k < precision; ++k) scale *= 10.0;
    r = static_cast<double>(static_cast<std::int32_t>((1.0 / scale * 0.5 + a) * scale)) / scale;
  }
  return value < 0 ? -r : r;
}

std::string ReferenceFormat(double value, int precision) {
  double const r = ReferenceRound(value, precision);
  // The integer form drops the sign of a zero result: -0.3 gives "0" at precision 0, but -0.01
  // gives "-0.0" at precision 1.
  std::string text =
      precision != 0 ? Printf("%.*f", precision, r) : Printf("%d", static_cast<std::int32_t>(r));
  // 1.25 at precision 1 moves by 0.05 and becomes "~ 1.3"; 1.5 is unmoved and stays "1.5".
  if (std::fabs(value - r) > 1e-7) text = "~ " + text;
  return WithSystemSeparator(text);
}

std::regex const& ScaleSeparatorPattern() {
  // Compiled on the first call and kept, so the returned reference stays valid for later callers.
  static std::regex const pattern("[:\\/=]");
  return pattern;
}

std::regex const& ScaleNumberPattern() {
  // The star lets this match empty text as well, and nothing limits the number of separators.
  static std::regex const pattern("[0-9\\.\\,]*");
  return pattern;
}

std::regex const& ScaleUnitPattern() {
  // The match must reach the end of the text: a search in "12 mm" captures "mm", but "mm2" yields
  // nothing.
  static std::regex const pattern("([^\\d\\s]+)$");
  return pattern;
}

// GoogleTest calls this for failure messages. The address is shown because equality compares
// pointers, so two names spelled alike can still differ.
void PrintTo(Notification const& n, std::ostream* out) {
  *out << '{' << (n.name ? n.name : "(null)") << " @" << static_cast<void const*>(n.name)
       << ", sender " << n.sender << '}';
}

// The callback captures this, so it is registered last, when seen_ and also_ are already
// constructed.
NotificationRecorder::NotificationRecorder(Observer also)
    : also_(std::move(also)),
      token_(CNotificationCenter::Default().AddObserver([this](char const* name, void* sender) {
        // Stored before also_ runs, so an observer that calls Take finds the current delivery
        // included.
        seen_.push_back({name, sender});
        if (also_) also_(name, sender);
      })) {}

NotificationRecorder::~NotificationRecorder() {
  CNotificationCenter::Default().RemoveObserver(token_);
}

std::vector<Notification> NotificationRecorder::Take() { return std::exchange(seen_, {}); }

// Compares the whole list, so an extra delivery fails too. The list is emptied even on failure,
// which keeps old entries out of the next check.
void ExpectOne(NotificationRecorder& recorder, char const* name, quorin::units::UnitsInfo& sender) {
  EXPECT_EQ(recorder.Take(), std::vector<Notification>{Sent(name, sender)});
}

void ExpectNone(NotificationRecorder& recorder) {
  EXPECT_EQ(recorder.Take(), std::vector<Notification>{});
}

bool Option(quorin::units::UnitsInfo const& info, int k) {
  switch (k) {
    case 0:
      return info.GetSuppressUnitsDisplay();
    case 1:
      return info.GetSuppressDashesDisplay();
    case 2:
      return info.GetForceUnitsDisplay();
    case 3:
      return info.GetShowFraction();
    default:
      // Every number outside 0 to 3 lands here, as in SetOption; the two switches must keep the
      // same numbering.
      return info.GetSuppressApproximateDisplay();
  }
}

void SetOption(quorin::units::UnitsInfo& info, int k, bool on) {
  switch (k) {
    case 0:
      info.SetSuppressUnitsDisplay(on);
      break;
    case 1:
      info.SetSuppressDashesDisplay(on);
      break;
    case 2:
      info.SetForceUnitsDisplay(on);
      break;
    case 3:
      info.SetShowFraction(on);
      break;
    default:
      info.SetSuppressApproximateDisplay(on);
      break;
  }
}

Mismatches::~Mismatches() {
  for (auto const& [kind, count] : by_kind_) {
    // The count includes the three already detailed: five mismatches give three details and then
    // "5 mismatches in all". Kinds with three or fewer have been fully reported by Add.
    if (count > 3) ADD_FAILURE() << kind << ": " << count << " mismatches in all";
  }
}

void Mismatches::Add(std::string const& kind, std::string const& detail) {
  if (++by_kind_[kind] <= 3) ADD_FAILURE() << kind << ": " << detail;
}

void CommaSuite::SetUp() {
  if (quorin::osutils::GetDecimalSeparator() != ',') {
    // Skipping in SetUp keeps the test body from running, so a derived suite with its own SetUp
    // has to call this one.
    GTEST_SKIP() << "run with --decimal-separator=, to run this suite";
  }
}

}  // namespace test_support
