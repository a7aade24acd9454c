/*
 * Lays text out in a rectangle and draws it, following the DT_ flags: tabs are expanded, '&'
 * prefixes are stripped while each character keeps an underline mark, and the text becomes lines
 * by dropping breaks, splitting at hard breaks or wrapping words. Lines may then be shortened with
 * "...", each is measured once, and DrawText either reports the needed size (DT_CALCRECT) or draws
 * every line aligned, with its underlines. The helpers keep text and marks in step, so each step
 * that edits the text edits the marks too. The return value is the height of the laid-out text.
 */
#include "platform/DrawText.h"
#include "platform/QtConvert.h"

#include <QFontMetrics>
#include <QString>

#include <algorithm>

namespace cf {

namespace {

struct Line {
    QString text;
    std::vector<bool> ul;  // underline flag per character
};

// Text with its '&' prefixes removed; ul holds one entry per character of text, which Slice,
// Shortened and the underline loop rely on.
struct Prefixed {
    QString text;
    std::vector<bool> ul;
};

Prefixed StripPrefixes(const QString& in, unsigned flags)
{
    Prefixed out;
    if (flags & DT_NOPREFIX) {
        out.text = in;
        out.ul.assign(size_t(in.size()), false);
        return out;
    }
    for (qsizetype i = 0; i < in.size(); ++i) {
        QChar c = in[i];
        // "&&" yields a literal '&' that is never underlined, while "&F" yields an 'F' underlined
        // unless DT_HIDEPREFIX is set; "&File" becomes "File" with marks 1,0,0,0.
        if (c == u'&') {
            if (i + 1 >= in.size())
                break;  // a lone trailing "&" shows nothing
            ++i;
            out.text += in[i];
            out.ul.push_back(in[i] != u'&' && !(flags & DT_HIDEPREFIX));
            continue;
        }
        out.text += c;
        out.ul.push_back(false);
    }
    return out;
}

Line Slice(const Prefixed& p, qsizetype from, qsizetype to)
{
    Line l;
    l.text = p.text.mid(from, to - from);
    l.ul.assign(p.ul.begin() + from, p.ul.begin() + to);
    return l;
}

void WrapParagraph(const Prefixed& p, qsizetype from, qsizetype to, int width, bool breakWords,
                   const QFontMetrics& fm, std::vector<Line>& out)
{
    auto w = [&](qsizetype a, qsizetype b) { return fm.horizontalAdvance(p.text.mid(a, b - a)); };
    qsizetype start = from;
    // An empty paragraph still yields one empty line, so blank lines keep their height.
    if (from == to) {
        out.push_back(Line{});
        return;
    }
    while (start < to) {
        // Extend word by word while the line (without trailing blanks) fits.
        qsizetype end = start;       // end of accepted text
        qsizetype i = start;
        // leading blanks of the first line of a paragraph belong to it
        while (i < to && p.text[i] == u' ')
            ++i;
        bool first = true;
        while (i < to) {
            qsizetype wordEnd = i;
            while (wordEnd < to && p.text[wordEnd] != u' ')
                ++wordEnd;
            // Widths are measured from start, so leading blanks on a paragraph's first line count
            // against the width; the first word is always taken even when too wide, unless
            // breakWords splits it.
            if (!first && w(start, wordEnd) > width)
                break;
            if (first && w(start, wordEnd) > width && breakWords) {
                // Break inside the word at the last character that fits (at least one).
                qsizetype k = i + 1;
                while (k < wordEnd && w(start, k + 1) <= width)
                    ++k;
                end = k;
                i = k;
                first = false;
                break;
            }
            end = wordEnd;
            first = false;
            i = wordEnd;
            while (i < to && p.text[i] == u' ')
                ++i;
        }
        if (end == start) {
            // only blanks left
            end = to;
        }
        out.push_back(Slice(p, start, end));
        // blanks at a break are swallowed
        start = end;
        while (start < to && p.text[start] == u' ')
            ++start;
    }
}

// The line cut down to `text`: its first `kept` characters are those of `l`
// and keep their underline marks; what follows (the dots, a path's tail) is
// never underlined.
Line Shortened(const Line& l, qsizetype kept, const QString& text)
{
    Line r;
    r.text = text;
    r.ul.assign(l.ul.begin(), l.ul.begin() + kept);
    r.ul.resize(size_t(text.size()), false);
    return r;
}

Line Ellipsize(const Line& l, int width, unsigned flags, const QFontMetrics& fm)
{
    if (fm.horizontalAdvance(l.text) <= width)
        return l;
    const QString dots = QStringLiteral("...");
    if (flags & DT_PATH_ELLIPSIS) {
        // The tail from the last slash or backslash on is kept whole and characters before it are
        // dropped from the right; at k == 0 the result is "..." plus the tail even if still too
        // wide. A slash at position 0, or none, falls through to the end cut below.
        qsizetype slash = std::max(l.text.lastIndexOf(u'\\'), l.text.lastIndexOf(u'/'));
        if (slash > 0) {
            QString tail = l.text.mid(slash);
            for (qsizetype k = slash; k >= 0; --k) {
                QString cand = l.text.left(k) + dots + tail;
                if (fm.horizontalAdvance(cand) <= width || k == 0)
                    return Shortened(l, k, cand);
            }
        }
    }
    if (!(flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)))
        return l;
    // All three ellipsis flags reach this character-by-character cut from the right; at k == 0 the
    // line is just "...".
    for (qsizetype k = l.text.size(); k >= 0; --k) {
        QString cand = l.text.left(k) + dots;
        if (fm.horizontalAdvance(cand) <= width || k == 0)
            return Shortened(l, k, cand);
    }
    return l;
}

QString ExpandTabs(const QString& s)
{
    QString out;
    int col = 0;
    for (QChar c : s) {
        if (c == u'\t') {
            // Tab stops fall every 8 columns: a tab at column 3 adds 5 blanks to reach column 8,
            // and CR or LF resets the column.
            int n = 8 - (col % 8);
            out += QString(n, u' ');
            col += n;
        } else {
            out += c;
            col = (c == u'\n' || c == u'\r') ? 0 : col + 1;
        }
    }
    return out;
}

} // namespace

int DrawText(TCanvas& canvas, const std::string& text, TRect& rect, unsigned flags)
{
    QFontMetrics fm(canvas.Font.ToQFont());
    QString src = ToDrawnText(text);
    if (flags & DT_EXPANDTABS)
        src = ExpandTabs(src);
    Prefixed p = StripPrefixes(src, flags);
    const int width = rect.Width();
    const int lineHeight = fm.height() + ((flags & DT_EXTERNALLEADING) ? fm.leading() : 0);
    const bool single = (flags & DT_SINGLELINE) != 0;

    std::vector<Line> lines;
    if (p.text.isEmpty()) {
        // nothing to lay out
    } else if (single) {
        Prefixed q;
        // Line breaks are dropped rather than replaced, and each kept character carries its
        // underline mark along.
        for (qsizetype i = 0; i < p.text.size(); ++i)
            if (p.text[i] != u'\r' && p.text[i] != u'\n') {
                q.text += p.text[i];
                q.ul.push_back(p.ul[size_t(i)]);
            }
        lines.push_back(Slice(q, 0, q.text.size()));
    } else {
        qsizetype start = 0;
        // Runs up to i == size so the last paragraph is flushed, which makes a trailing break add
        // one empty line; CR, LF and CR LF each end one paragraph, so "a\r\nb" gives two lines.
        for (qsizetype i = 0; i <= p.text.size(); ++i) {
            bool atEnd = i == p.text.size();
            if (!atEnd && p.text[i] != u'\r' && p.text[i] != u'\n')
                continue;
            if (flags & DT_WORDBREAK)
                WrapParagraph(p, start, i, width, (flags & DT_EDITCONTROL) != 0, fm, lines);
            else
                lines.push_back(Slice(p, start, i));
            if (!atEnd && p.text[i] == u'\r' && i + 1 < p.text.size() && p.text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (flags & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
        for (auto& l : lines)
            l = Ellipsize(l, width, flags, fm);

    // Each line is measured once here; laying it out below reuses the width.
    int maxWidth = 0;
    std::vector<int> widths;
    widths.reserve(lines.size());
    for (auto& l : lines) {
        widths.push_back(fm.horizontalAdvance(l.text));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int total = int(lines.size()) * lineHeight;

    int y = rect.Top;
    // Vertical centering and bottom alignment apply only to single-line text; multi-line text
    // always starts at rect.Top.
    if (single && !lines.empty()) {
        if (flags & DT_VCENTER)
            y = rect.Top + (rect.Height() - lineHeight) / 2;
        else if (flags & DT_BOTTOM)
            y = rect.Bottom - lineHeight;
    }

    // Measures only: the rectangle becomes the widest line by the total height, and nothing is
    // drawn.
    if (flags & DT_CALCRECT) {
        rect.Right = rect.Left + maxWidth;
        rect.Bottom = rect.Top + total;
        return total;
    }

    // A brush other than bsClear makes the text opaque; without DT_NOCLIP the rectangle clips both
    // text and underlines.
    const bool opaque = canvas.Brush.Style != bsClear;
    const bool clip = !(flags & DT_NOCLIP);
    const bool rtl = (flags & DT_RTLREADING) != 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        const int lw = widths[k];
        int x = rect.Left;
        // A line wider than the rectangle gets a negative centering offset and starts left of
        // rect.Left.
        if (flags & DT_CENTER)
            x = rect.Left + (width - lw) / 2;
        else if (flags & DT_RIGHT)
            x = rect.Right - lw;
        std::string s = l.text.toStdString();
        // DT_PREFIXONLY skips the text and draws only the underlines.
        if (!(flags & DT_PREFIXONLY))
            canvas.DrawTextLineRaw(x, y, s, clip ? &rect : nullptr, opaque, rtl);
        for (size_t i = 0; i < l.ul.size(); ++i) {
            if (!l.ul[i])
                continue;
            // Each underline spans the advance of its marked character, taken as the difference of
            // two prefix widths; one emptied by clipping is skipped.
            int x0 = x + fm.horizontalAdvance(l.text.left(qsizetype(i)));
            int x1 = x + fm.horizontalAdvance(l.text.left(qsizetype(i) + 1));
            if (clip) {
                x0 = std::max(x0, rect.Left);
                x1 = std::min(x1, rect.Right);
            }
            if (x1 > x0)
                canvas.DrawUnderline(x0, x1, y);
        }
        y += lineHeight;
    }
    // For a centered or bottom-aligned single line the result is its offset from the top plus the
    // line height.
    if (single && (flags & (DT_VCENTER | DT_BOTTOM)) && !lines.empty())
        return y - rect.Top;
    return total;
}

} // namespace cf
