/*
 * Turns marked-up text into lines of positioned runs, each of one colour and weight. The markup is
 * parsed into styled spans, the spans are cut into words, spaces and newlines, and a line builder
 * places these pieces from left to right, asking the measurer for every width. Wrap width and
 * measured widths must therefore be in the same unit. The layout function keeps its working
 * buffers in statics, so calls to it must not overlap, neither from two threads nor from inside a
 * measurer.
 */
#include "host/ui/rich_text.h"

#include <algorithm>
#include <cctype>

namespace host::ui {
namespace {

// Packed as 0xRRGGBBAA, the order in which FromRgba unpacks it.
struct NamedColor {
  const char* name;
  unsigned rgba;
};
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffffff},    {"black", 0x000000ff},    {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},    {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff},   {"green", 0x008000ff},
    {"grey", 0x808080ff},    {"gray", 0x808080ff},     {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff},   {"navy", 0x000080ff},      {"olive", 0x808000ff},
    {"orange", 0xffa500ff},  {"purple", 0x800080ff},   {"red", 0xff0000ff},       {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},    {"white", 0xffffffff},    {"yellow", 0xffff00ff},
};

// Each byte is scaled from 0..255 to 0..1: 0xffa500ff gives red 1, green 165/255 (about 0.65),
// blue 0 and alpha 1.
Color FromRgba(unsigned v) {
  return {((v >> 24) & 0xff) / 255.0f, ((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f,
          (v & 0xff) / 255.0f};
}

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The casts matter where char is signed: std::tolower is undefined for negative values, which
  // bytes of non-ASCII text would be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// What MatchTag found. The colour is filled in for ColorOpen alone; length counts source bytes
// with both angle brackets, so the parser can jump past the tag.
struct Tag {
  enum Kind { ColorOpen, ColorClose, BoldOpen, BoldClose } kind;
  Color color;
  size_t length;
};

// A tag at the start of s, if s starts with a well-formed one.
bool MatchTag(std::string_view s, Tag& tag) {
  if (s.empty() || s[0] != '<') return false;
  // The first '>' ends the tag. For "<b>" it is at index 2, so the body is "b" and the length 3.
  size_t close = s.find('>');
  if (close == std::string_view::npos) return false;
  std::string_view body = s.substr(1, close - 1);
  tag.length = close + 1;
  if (IEquals(body, "/color")) return tag.kind = Tag::ColorClose, true;
  if (IEquals(body, "b")) return tag.kind = Tag::BoldOpen, true;
  if (IEquals(body, "/b")) return tag.kind = Tag::BoldClose, true;
  if (body.size() > 6 && IEquals(body.substr(0, 6), "color=")) {
    std::string_view value = body.substr(6);
    // Needing two characters keeps a lone quote from counting as both the opening and the closing
    // one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // An unknown colour rejects the whole tag, which then stays in the text. The length is already
    // written by now, so callers may read the tag only after a true result.
    if (!ParseColor(value, tag.color)) return false;
    tag.kind = Tag::ColorOpen;
    return true;
  }
  return false;
}

// Adds text in one style, extending the last span if its style is equal. Tags that change nothing
// thus leave no seam: "a<b></b>c" ends up as the single span "ac".
void Push(std::vector<StyledSpan>& out, std::string_view text, Color c, bool bold) {
  if (text.empty()) return;
  if (!out.empty() && out.back().color == c && out.back().bold == bold)
    out.back().text.append(text);
  else
    out.push_back({std::string(text), c, bold});
}

}  // namespace

// Reads the length from the high bits of the lead byte. The result is at least 1 even for invalid
// bytes, which keeps the loops that step by it moving; it can reach past the end of a truncated
// string.
int Utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Counts sequences by hopping from lead byte to lead byte; a sequence cut off at the end still
// counts as one.
int Utf8Length(std::string_view s) {
  int n = 0;
  for (size_t i = 0; i < s.size(); i += Utf8SequenceLength(static_cast<unsigned char>(s[i]))) ++n;
  return n;
}

// The output is written only on success, so a caller's default survives a failed parse.
bool ParseColor(std::string_view text, Color& out) {
  if (!text.empty() && text[0] == '#') {
    std::string_view hex = text.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    unsigned v = 0;
    for (char ch : hex) {
      if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
      v = v * 16 + static_cast<unsigned>(
                       std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0' : std::tolower(ch) - 'a' + 10);
    }
    // Six digits carry no alpha, so they move up one byte and get an opaque one: ff0000 becomes
    // 0xff0000ff.
    out = FromRgba(hex.size() == 6 ? (v << 8) | 0xffu : v);
    return true;
  }
  for (const NamedColor& n : kNames)
    if (IEquals(text, n.name)) return out = FromRgba(n.rgba), true;
  return false;
}

namespace {

// Into buffers the caller keeps, so parsing again allocates nothing once they have grown.
void ParseRichTextInto(std::string_view s, Color base, bool bold, bool rich, std::vector<StyledSpan>& out,
                       std::vector<Color>& colors) {
  out.clear();
  if (!rich) {
    Push(out, s, base, bold);
    return;
  }
  // The base colour is the bottom of the stack and is never popped, so back() stays valid however
  // many stray closing tags follow.
  colors.assign(1, base);
  // A depth rather than a flag, so an inner </b> does not end an outer <b>. With a bold base style
  // the tags have no visible effect.
  int boldDepth = 0;
  size_t textStart = 0;
  for (size_t i = 0; i < s.size();) {
    Tag tag;
    if (s[i] == '<' && MatchTag(s.substr(i), tag)) {
      // Text before the tag must go out in the old style, before the switch changes it.
      Push(out, s.substr(textStart, i - textStart), colors.back(), bold || boldDepth > 0);
      switch (tag.kind) {
        case Tag::ColorOpen:
          colors.push_back(tag.color);
          break;
        case Tag::ColorClose:
          if (colors.size() > 1) colors.pop_back();
          break;
        case Tag::BoldOpen:
          ++boldDepth;
          break;
        case Tag::BoldClose:
          if (boldDepth > 0) --boldDepth;
          break;
      }
      i += tag.length;
      textStart = i;
    } else {
      // A '<' that opens no tag is passed like any other byte; it stays in the stretch that began
      // at textStart.
      ++i;
    }
  }
  // The rest after the last tag. A tag left open simply applies up to the end.
  Push(out, s.substr(textStart), colors.back(), bold || boldDepth > 0);
}

}  // namespace

std::vector<StyledSpan> ParseRichText(std::string_view s, Color base, bool bold, bool rich) {
  std::vector<StyledSpan> out;
  std::vector<Color> colors;
  ParseRichTextInto(s, base, bold, rich, out, colors);
  return out;
}

// Goes through the parser, so exactly the tags that a rich layout would take out are removed.
// Colour and weight are ignored here.
std::string StripRichText(std::string_view markup) {
  std::string out;
  for (auto& span : ParseRichText(markup, Color::White(), false)) out += span.text;
  return out;
}

namespace {

// A piece of one span that holds no break opportunity: a word fragment, one space or a newline.
struct Piece {
  // A view into the span's own string: the spans must not change while pieces are in use.
  std::string_view text;
  int span;
  enum Kind { Word, Space, Newline } kind;
};

// "ab cd" becomes Word, Space, Word. Pieces never cross a span, so a word with a style change
// inside gives several Word pieces in a row, which the layout joins again. A tab counts as part of
// a word.
void SplitPieces(const std::vector<StyledSpan>& spans, std::vector<Piece>& out) {
  for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
    std::string_view t = spans[si].text;
    size_t i = 0;
    while (i < t.size()) {
      if (t[i] == '\n') {
        out.push_back({t.substr(i, 1), si, Piece::Newline});
        ++i;
      } else if (t[i] == ' ') {
        out.push_back({t.substr(i, 1), si, Piece::Space});
        ++i;
      } else {
        size_t j = i;
        while (j < t.size() && t[j] != ' ' && t[j] != '\n') ++j;
        out.push_back({t.substr(i, j - i), si, Piece::Word});
        i = j;
      }
    }
  }
}

// Appends runs to the last line of the layout; the cursor is the x at which the next run starts.
// The constructor opens the first line, so there is always a last one, and Finish must be called
// once after the final Add.
class LineBuilder {
 public:
  LineBuilder(const std::vector<StyledSpan>& spans, const LayoutOptions& o, TextMeasurer& m, TextLayout& l,
              std::vector<TextLine>& spareLines)
      : spans_(spans), opt_(o), measure_(m), layout_(l), spareLines_(spareLines) {
    StartLine();
  }

  float Width(std::string_view text, int span) {
    TextStyle st = opt_.style;
    st.bold = spans_[span].bold;
    return measure_.Width(text, st);
  }

  float cursor() const { return cursor_; }

  void Add(std::string_view text, int span) {
    if (text.empty()) return;
    float w = Width(text, span);
    TextLine& line = layout_.lines.back();
    const StyledSpan& s = spans_[span];
    // The exact float comparison works because the cursor was set from this same sum of x and
    // width.
    if (!line.runs.empty() && line.runs.back().color == s.color && line.runs.back().bold == s.bold &&
        line.runs.back().x + line.runs.back().width == cursor_) {
      // Same style and adjacent: one run, measured as a whole for kerning.
      TextRun& r = line.runs.back();
      r.text.append(text);
      r.width = Width(r.text, span);
      // The joined run may be wider or narrower than its parts together, so the cursor is taken
      // from its new end.
      cursor_ = r.x + r.width;
    } else {
      line.runs.push_back({std::string(text), s.color, s.bold, cursor_, w});
      cursor_ += w;
    }
  }

  void NewLine() {
    // The old line must get its width first: after StartLine, back() is already the new line.
    Finish();
    StartLine();
    cursor_ = 0;
  }

  void Finish() {
    TextLine& line = layout_.lines.back();
    // Runs are placed from left to right, so the end of the last one is the line's width.
    line.width = line.runs.empty() ? 0 : line.runs.back().x + line.runs.back().width;
  }

 private:
  // A line of an earlier layout is reused with the room its runs had.
  void StartLine() {
    if (spareLines_.empty()) {
      layout_.lines.emplace_back();
      return;
    }
    layout_.lines.push_back(std::move(spareLines_.back()));
    spareLines_.pop_back();
    // A spare line still holds the runs of its former text; clearing them keeps the vector's
    // capacity.
    layout_.lines.back().runs.clear();
    layout_.lines.back().width = 0;
  }

  const std::vector<StyledSpan>& spans_;
  const LayoutOptions& opt_;
  TextMeasurer& measure_;
  TextLayout& layout_;
  std::vector<TextLine>& spareLines_;
  float cursor_ = 0;
};

}  // namespace

TextLayout LayoutText(std::string_view markup, const LayoutOptions& opt, TextMeasurer& measurer) {
  TextLayout layout;
  LayoutText(markup, opt, measurer, layout);
  return layout;
}

void LayoutText(std::string_view markup, const LayoutOptions& opt, TextMeasurer& measurer,
                TextLayout& layout) {
  // Kept between calls, with the lines of the layout replaced: laying a text out again allocates
  // nothing once these have grown.
  static std::vector<StyledSpan> spans;
  static std::vector<Color> colors;
  static std::vector<Piece> pieces;
  static std::vector<TextLine> spareLines;
  static std::string pendingSpaces;
  std::vector<TextLine> lines = std::move(layout.lines);
  for (TextLine& line : lines) spareLines.push_back(std::move(line));
  lines.clear();
  layout = TextLayout{};
  // The emptied vector goes back in after the reset, since assigning a fresh TextLayout would have
  // dropped its capacity.
  layout.lines = std::move(lines);
  ParseRichTextInto(markup, opt.color, opt.style.bold, opt.rich, spans, colors);
  pieces.clear();
  SplitPieces(spans, pieces);
  LineBuilder lb(spans, opt, measurer, layout, spareLines);
  bool wrap = opt.maxWidth > 0;
  // Spaces wait until the next word: a wrap drops them, and trailing ones never count.
  pendingSpaces.clear();
  int pendingSpan = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    if (p.kind == Piece::Newline) {
      pendingSpaces.clear();
      // A newline at the very end still opens a line, which adds to the height.
      lb.NewLine();
      continue;
    }
    if (p.kind == Piece::Space) {
      // Spaces gathered across several spans all take the style of the first.
      if (pendingSpaces.empty()) pendingSpan = p.span;
      pendingSpaces += ' ';
      continue;
    }
    // A word may continue across spans (a colour change inside a word): measure it whole.
    size_t end = i;
    float wordWidth = 0;
    for (; end < pieces.size() && pieces[end].kind == Piece::Word; ++end)
      wordWidth += lb.Width(pieces[end].text, pieces[end].span);
    float spaceWidth = pendingSpaces.empty() ? 0.0f : lb.Width(pendingSpaces, pendingSpan);
    // Width 100, cursor 60, space 5 and word 40 make 105, so the word wraps. The cursor test keeps
    // an overlong word from leaving an empty line above it. Spaces after a newline are kept as an
    // indent.
    if (wrap && lb.cursor() > 0 && lb.cursor() + spaceWidth + wordWidth > opt.maxWidth)
      lb.NewLine();
    else
      lb.Add(pendingSpaces, pendingSpan);
    pendingSpaces.clear();
    for (size_t k = i; k < end; ++k) {
      std::string_view t = pieces[k].text;
      if (!wrap || lb.cursor() + lb.Width(t, pieces[k].span) <= opt.maxWidth) {
        lb.Add(t, pieces[k].span);
        continue;
      }
      // Longer than a line: break between code points.
      for (size_t pos = 0; pos < t.size();) {
        size_t len = static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(t[pos])));
        std::string_view ch = t.substr(pos, len);
        // A code point wider than the whole line is still placed when the line is empty; otherwise
        // it would never find room.
        if (lb.cursor() > 0 && lb.cursor() + lb.Width(ch, pieces[k].span) > opt.maxWidth) lb.NewLine();
        lb.Add(ch, pieces[k].span);
        pos += len;
      }
    }
    // The loop's own increment then lands on end, the first piece after the word.
    i = end - 1;
  }
  // NewLine finishes the lines before it; the last one has to be finished here.
  lb.Finish();
  TextStyle st = opt.style;
  // Every line gets the height of the base style, whatever its runs look like. Empty text has one
  // line and so one line's height.
  layout.lineHeight = measurer.LineHeight(st) * opt.lineSpacing;
  layout.pixelSize = st.pixelSize;
  for (auto& l : layout.lines) layout.width = std::max(layout.width, l.width);
  layout.height = layout.lineHeight * static_cast<float>(layout.lines.size());
}

}  // namespace host::ui
