/*
 * Checks the web page from the inside out: first the cells that a screen is read into, then the
 * text and spans made from them, then whole pages. Expected values are written out by hand, as
 * colour numbers or as exact markup, so a change of class names, spacing or line breaks in the
 * page shows up here. The screens are built from short pieces, each sequence starting with the
 * same ESC string.
 */
#include "chart/html_chart.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A std::string and not a literal, so that + can join it to the literals that follow.
const std::string kEsc = "\x1b";

struct ColourCase {
  // Each screen must come out as exactly one line with one cell, so whatever a sequence wrongly
  // shows fails the size check before colours are compared.
  std::string screen;  // the colour texts, then the glyph "X"
  int foreground, background;
};

TEST(ShownScreen, ColourSequencesGiveThePcColoursAsAnsiSysShowsThem) {
  const ColourCase cases[] = {
      {"X", 7, 0},  // the terminal's own colours
      // The chart's default colour texts: high, norm, caller, mailer.
      {kEsc + "[1;33mX", 14, 0},
      {kEsc + "[0;36mX", 3, 0},
      {kEsc + "[1;37mX", 15, 0},
      {kEsc + "[0;37mX", 7, 0},
      // SGR numbers colours black, red, green, yellow, blue, magenta, cyan,
      // white; the PC black, blue, green, cyan, red, magenta, brown, grey.
      {kEsc + "[30mX", 0, 0},
      {kEsc + "[31mX", 4, 0},
      {kEsc + "[32mX", 2, 0},
      {kEsc + "[33mX", 6, 0},
      {kEsc + "[34mX", 1, 0},
      {kEsc + "[35mX", 5, 0},
      {kEsc + "[36mX", 3, 0},
      {kEsc + "[1;31mX", 12, 0},
      {kEsc + "[1;34mX", 9, 0},
      {kEsc + "[1m" + kEsc + "[32mX", 10, 0},  // bold stays on
      {kEsc + "[1;32m" + kEsc + "[22mX", 2, 0},
      {kEsc + "[1;31;44mX", 12, 1},
      {kEsc + "[0;30;47mX", 0, 7},
      {kEsc + "[43;1mX", 15, 6},  // bold before any colour brightens the grey
      {kEsc + "[1;31;44m" + kEsc + "[0mX", 7, 0},
      {kEsc + "[1;31;44m" + kEsc + "[mX", 7, 0},
      {kEsc + "[1;31;44m" + kEsc + "[;32mX", 2, 0},  // an empty number is 0
      {kEsc + "[31;44m" + kEsc + "[39;49mX", 7, 0},
      {kEsc + "[7mX", 0, 7},
      {kEsc + "[1;36;41;7mX", 4, 11},
      {kEsc + "[7;27mX", 7, 0},
      {kEsc + "[92;104mX", 10, 9},
      // No PC colour stands for these; their own numbers are no attributes.
      {kEsc + "[38;5;1mX", 7, 0},
      {kEsc + "[48;2;1;1;1mX", 7, 0},
      // Escape sequences that set no colour show nothing and change none.
      {kEsc + "[1;33m" + kEsc + "[2JX", 14, 0},
      {kEsc + "[?25h" + kEsc + "[1mX", 15, 0},
      {kEsc + "[?1mX", 7, 0},
  };
  for (const ColourCase& c : cases) {
    std::vector<ShownLine> lines = shownScreen(c.screen);
    // The message starts at the second character, which keeps the leading ESC from acting on the
    // terminal that prints it. For the plain "X" that leaves an empty text.
    ASSERT_EQ(lines.size(), 1u) << c.screen.substr(1);
    ASSERT_EQ(lines[0].size(), 1u) << c.screen.substr(1);
    // The outer parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ(lines[0][0], (ShownCell{'X', std::uint8_t(c.foreground), std::uint8_t(c.background)}))
        << c.screen.substr(1);
  }
}

TEST(ShownScreen, TheFormFeedShowsNothingAndCrLfEndsALine) {
  std::vector<ShownLine> lines = shownScreen("\f" + kEsc + "[1;33mAB\r\n" + kEsc + "[0;36mC\r\n");
  // Two line ends make three lines: the last one is opened by the final line feed and stays empty.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (ShownLine{{'A', 14, 0}, {'B', 14, 0}}));
  EXPECT_EQ(lines[1], (ShownLine{{'C', 3, 0}}));
  EXPECT_TRUE(lines[2].empty());
}

TEST(ShownScreen, ABrokenOffSequenceShowsTheByteThatBrokeIt) {
  // Three ways to go wrong in one text: a sequence cut short by a glyph, an ESC without "[", and a
  // sequence still open at the end. The "1;3" is never applied, so both glyphs keep the starting
  // colours.
  std::vector<ShownLine> lines = shownScreen(kEsc + "[1;3\xDB" + kEsc + "Y" + kEsc + "[");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], (ShownLine{{'\xDB', 7, 0}, {'Y', 7, 0}}));
}

TEST(HtmlText, CodePage437BecomesUtf8AndMarkupIsEscaped) {
  const std::pair<std::string, std::string> cases[] = {
      {"Fido & Co <BBS>", "Fido &amp; Co &lt;BBS&gt;"},
      {"\xDB\xDC\xBA\xD2\xD7\xC4\xC5\xB3\xAF", "█▄║╥╫─┼│»"},
      {"M\x81nchen \x01", "München ☺"},
      {kEsc + "[1;31mRed" + kEsc + "[0m Board", "Red Board"},
      {"\"quoted\" 'too'", "\"quoted\" 'too'"},
  };
  for (const auto& [cp437, html] : cases) EXPECT_EQ(htmlText(cp437), html) << cp437;
}

TEST(HtmlScreen, EachRunOfOneColourIsASpan) {
  // The reset to 0;37 and the 1;37 after it bring back the same white before any glyph is shown,
  // so the blocks on either side share a span. The blue background set before the line ends still
  // holds for "End", and the blank line between gets no span.
  const std::string screen = "\f" + kEsc + "[1;33m Ti<t>le\r\n" + kEsc + "[0;36m  8>|" + kEsc + "[1;37m-\xDB\xDB" +
                             kEsc + "[0;37m" + kEsc + "[1;37m\xDC" + kEsc + "[0;36;44m & \r\n\r\nEnd";
  EXPECT_EQ(htmlScreen(screen),
            "<span class=\"f14\"> Ti&lt;t&gt;le</span>\n"
            "<span class=\"f3\">  8&gt;|</span><span class=\"f15\">-██▄</span>"
            "<span class=\"f3 b1\"> &amp; </span>\n"
            "\n"
            "<span class=\"f3 b1\">End</span>");
}

TEST(HtmlChartPage, AStandAlonePageWithTitleFiguresAndDate) {
  HourTable total{};
  HourTable mailer{};
  // The first and last hours are filled, so both ends of the table's 24 rows are checked.
  total[0] = 42;
  total[23] = 7;
  mailer[23] = 3;
  // The chart keeps a mere view of the screen, so the string needs a name: a temporary would be
  // gone before the page is built.
  const std::string screen = "\f" + kEsc + "[1;33mBusy\r\n";
  HtmlChart chart{
      screen, "Busy <6> & \xDB", "Joe's \"BBS\" <&>", {{"Percent", &total}, {"Mailer percent", &mailer}}, {1992, 3, 1}};
  const std::string page = htmlChartPage(chart);
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n")) << page;
  EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
  // The quotes stay as they are while the angle brackets and ampersands are escaped, in the system
  // name and in the title alike.
  EXPECT_NE(page.find("<title>Joe's \"BBS\" &lt;&amp;&gt;: Busy &lt;6&gt; &amp; █</title>\n"), std::string::npos);
  EXPECT_NE(page.find("<caption>Busy &lt;6&gt; &amp; █</caption>\n"
                      "<thead><tr><th scope=\"col\">Hour</th><th scope=\"col\">Percent</th>"
                      "<th scope=\"col\">Mailer percent</th></tr></thead>\n<tbody>\n"
                      "<tr><th scope=\"row\">00:00</th><td>42</td><td>0</td></tr>\n"),
            std::string::npos);
  EXPECT_NE(page.find("<tr><th scope=\"row\">23:00</th><td>7</td><td>3</td></tr>\n</tbody>\n</table>\n"),
            std::string::npos);
  // The line feed before the closing tag comes from the screen's own line end, the one after the
  // opening tag from the page.
  EXPECT_NE(page.find("<pre aria-hidden=\"true\">\n<span class=\"f14\">Busy</span>\n</pre>\n"), std::string::npos);
  EXPECT_NE(page.find("<p>Made <time datetime=\"1992-03-01\">1992-03-01</time> by BUSYHOUR V2.10.</p>\n"),
            std::string::npos);
  EXPECT_NE(page.find(".f14{color:#ffff55}\n"), std::string::npos);
  EXPECT_NE(page.find(".b1{background:#0000aa}\n"), std::string::npos);
  // Nothing from elsewhere: no script, no link, no image, no font.
  for (const char* outside : {"<script", "<link", "src=", "href=", "url(", "@import", "@font-face"}) {
    // Each of these would make a browser fetch or run something beyond the page's own text.
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
}

TEST(HtmlChartPage, WithoutASystemNameTheTitleIsTheChartsAlone) {
  HourTable values{};
  // The chart is a temporary here, which is enough because it lives until the call returns and the
  // page is a string of its own.
  const std::string page = htmlChartPage({"", "Mail", "", {{"Percent", &values}}, {2026, 12, 25}});
  EXPECT_NE(page.find("<title>Mail</title>\n"), std::string::npos);
  EXPECT_NE(page.find("<time datetime=\"2026-12-25\">2026-12-25</time>"), std::string::npos);
  // An empty screen is one empty line, so no line feed is added to the page's own.
  EXPECT_NE(page.find("<pre aria-hidden=\"true\">\n</pre>\n"), std::string::npos);
}

}  // namespace
