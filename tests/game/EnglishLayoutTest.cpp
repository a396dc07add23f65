/*
 * English texts are usually longer than the Chinese ones they replace, so these tests lay them out
 * with the game's font and measure them against the boxes that have to hold them. Level hints are
 * shown in the real bubble and measured there. Texts from the catalogue and the panel's sayings
 * are set in labels of their own and compared with the dialog's box or with a bubble measured
 * beforehand. The language is chosen before each launch, and the Chinese originals serve as the
 * lookup keys.
 */
#include "GameFixture.h"
#include "ModalLayer4GameOver.h"
#include "NodeSearch.h"
#include "PanelLayer.h"
#include "Texts.h"
#include "engine/base/RefPtr.h"
#include "engine/base/TextCatalogue.h"
#include "engine/render/Label.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

using engine::Rect;

namespace {

// Levels are launched by tag from 1 up to and including this number.
constexpr int Levels = 24;
// Between the text and the bubble's outline.
constexpr float Rim = 8;
// The dialog's message box (its label's), and the font every shown text is set in.
const engine::Size DialogBox{320, 190};
constexpr const char* Font = "fzktjt.ttf";
constexpr float TextSize = 32;
// What the panel says besides the hints: out of hints, the skip, too few coins, level 1's greeting.
const char* const PanelSayings[] = {
    "木有提示了,SB,\n提示到这份儿了,\n还不知道怎么过关？",
    "鄙视花金币\n过关的人……",
    "金币不够啦!\n过关可以赚金币哦。",
    "来吧，宝贝儿!\n用你那无敌的智慧，\n关掉这台电脑！",
};

// Looks for UTF-8 lead bytes E3 to E9, which begin the characters U+3000 to U+9FFF: the common
// ideographs and the Chinese full stop and brackets. Full-width commas and exclamation marks begin
// with EF and are not counted. The byte must be unsigned, since a signed char would be negative
// here and never match.
bool hasChinese(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0xE3 && c <= 0xE9) {
            return true;
        }
    }
    return false;
}

// Returns the msgid texts of en.po, unescaped and in file order. An id may run over several quoted
// lines; it is stored when the first line that does not continue it arrives, normally its msgstr.
// The empty msgid of the file's header is left out.
std::vector<std::string> catalogueTexts() {
    std::ifstream in(std::string(WOBBLIX_RESOURCE_DIR) + "/en.po");
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> originals;
    std::string po = text.str();
    // The originals, from the file itself: the catalogue only answers lookups.
    std::istringstream lines(po);
    std::string line, id;
    bool inId = false;
    // Takes what lies between the first quote and the last character of the line, which must be
    // the closing quote. A backslash followed by n becomes a line break; any other escaped
    // character stands for itself, so an escaped quote gives a plain quote.
    auto unquote = [](const std::string& quoted) {
        std::string out;
        for (size_t i = quoted.find('"') + 1; i + 1 < quoted.size(); ++i) {
            if (quoted[i] == '\\' && quoted[i + 1] == 'n') {
                out += '\n';
                ++i;
            } else if (quoted[i] == '\\') {
                out += quoted[++i];
            } else {
                out += quoted[i];
            }
        }
        return out;
    };
    while (std::getline(lines, line)) {
        if (line.rfind("msgid ", 0) == 0) {
            id = unquote(line.substr(6));
            inId = true;
        } else if (inId && !line.empty() && line[0] == '"') {
            id += unquote(line);
        } else if (inId) {
            if (!id.empty()) {
                originals.push_back(id);
            }
            // Quoted lines that continue a msgstr look just like those of an id; with the flag
            // cleared they are passed over.
            inId = false;
        }
    }
    return originals;
}

class EnglishLayoutTest : public GameFixture {
protected:
    // The base SetUp runs first, then the language is set for the launches to come. A test may
    // still change it before its own launch().
    void SetUp() override {
        GameFixture::SetUp();
        language = engine::Language::Code::English;
    }
    // Needs a bubble on the panel: front() on an empty list is undefined. Call it after
    // showMessage(), or after shownBubbleText() has given a label.
    Rect bubbleBox() { return screenBox(spritesShowing(level()->getPanelLayer(), "tip-2.png").front()); }
    // The bubble's text as the panel shows it, beside the bubble's frame.
    engine::Label* shownBubbleText() {
        auto frames = spritesShowing(level()->getPanelLayer(), "tip-2.png");
        return frames.empty() ? nullptr : findFirst<engine::Label>(frames.front()->getParent());
    }
};

} // namespace

TEST_F(EnglishLayoutTest, EveryHintOfEveryLevelIsEnglishAndFitsItsBubble) {
    for (int tag = 1; tag <= Levels; ++tag) {
        launch(tag);
        std::vector<std::string> hints = level()->getMessages();
        ASSERT_FALSE(hints.empty()) << "level " << tag;
        for (const std::string& hint : hints) {
            PanelLayer* panel = level()->getPanelLayer();
            // Takes the former bubble away first, so that the frame and label found next belong to
            // this hint.
            panel->removeMessage();
            panel->showMessage(hint.c_str());
            driver->wait(1.1);
            engine::Label* shown = shownBubbleText();
            ASSERT_NE(shown, nullptr) << "level " << tag << ": " << hint;
            EXPECT_FALSE(hasChinese(shown->getString())) << "level " << tag << ": " << shown->getString();
            EXPECT_LE(shown->lines().size(), 3u) << shown->getString();
            Rect box = bubbleBox();
            Rect text = screenBox(shown);
            // The rim is kept on both sides: a bubble 300 wide leaves 300 - 16 = 284 for the text.
            EXPECT_LE(text.size.width, box.size.width - 2 * Rim)
                << "level " << tag << ": " << shown->getString();
            EXPECT_LE(text.size.height, box.size.height - 2 * Rim)
                << "level " << tag << ": " << shown->getString();
        }
        stop();
    }
}

// Every text of the catalogue may close a level: each must wrap inside the dialog's box in the English face,
// and the panel's own sayings must fit its bubble as the hints do.
TEST_F(EnglishLayoutTest, EveryTextFitsTheDialogAndThePanelsSayingsFitTheBubble) {
    launch(2);
    // The hint's wording does not matter here; it is shown to have a real bubble whose size can be
    // measured.
    level()->getPanelLayer()->showMessage(level()->getMessages().front().c_str());
    driver->frames(1);
    Rect bubble = bubbleBox();
    std::vector<std::string> texts = catalogueTexts();
    // Without this, a catalogue that could not be read would give an empty list and the loop below
    // would pass without checking anything.
    ASSERT_GT(texts.size(), 100u);
    for (const std::string& chinese : texts) {
        std::string english = Texts::shown(chinese);
        ASSERT_NE(english, chinese) << "no English for " << chinese;
        // The width is fixed at the dialog's 320 and the height left at 0, so the label wraps and
        // its content height tells how much room the text really needs, to be held against 190.
        engine::RefPtr<engine::Label> wrapped(engine::Label::create(
            english, Font, TextSize, {DialogBox.width, 0}, engine::HAlign::Center, engine::VAlign::Center));
        EXPECT_LE(wrapped->getContentSize().height, DialogBox.height) << english;
        for (const std::string& line : wrapped->lines()) {
            // Each wrapped line is set again without a width limit, which shows its natural width.
            // A single word wider than the box cannot be wrapped away and is caught here.
            engine::RefPtr<engine::Label> one(engine::Label::create(line, Font, TextSize));
            EXPECT_LE(one->getContentSize().width, DialogBox.width) << "a word too long in " << english;
        }
    }
    for (const char* saying : PanelSayings) {
        std::string english = Texts::shown(saying);
        // No wrapping width is given, so the English has to bring its own line breaks, at most two
        // of them, to fit the bubble.
        engine::RefPtr<engine::Label> asSaid(engine::Label::create(english, Font, TextSize));
        EXPECT_LE(asSaid->lines().size(), 3u) << english;
        EXPECT_LE(asSaid->getContentSize().width, bubble.size.width - 2 * Rim) << english;
        EXPECT_LE(asSaid->getContentSize().height, bubble.size.height - 2 * Rim) << english;
    }
}

TEST_F(EnglishLayoutTest, TheGameOverDialogShowsTheLevelsTextInEnglish) {
    launch(1);
    level()->gameOver(nullptr, "SB,你被电死了！");
    auto* dialog = findFirst<ModalLayer4GameOver>(level());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMessageLabel()->getString(), "Dummy, you got\nelectrocuted!");
}

TEST_F(EnglishLayoutTest, InChineseEveryTextIsShownAsWritten) {
    // Replaces the English set in SetUp(), which works because nothing has been launched yet.
    language = engine::Language::Code::Chinese;
    launch(1);
    for (const std::string& chinese : catalogueTexts()) {
        EXPECT_EQ(Texts::shown(chinese), chinese);
    }
}
