// The ribbon's command table against the ribbon as the program shows it:
// every category, panel and command with its id, ID_ name and caption, the
// drop-down menus, the combo and edit boxes, the application menu and the
// looks.

#include <gtest/gtest.h>

#include <QSet>
#include <QString>
#include <QStringList>

#include <set>
#include <string>
#include <vector>

#include "QtPrinters.h"
#include "frame/CommandTable.h"

namespace qm {
namespace {

using namespace Qt::StringLiterals;

struct ExpectedCommand {
  const char16_t* category;
  const char16_t* panel;
  ControlKind kind;
  const char* name;
  int id;
  const char16_t* caption;
};

// The ribbon, category by category and panel by panel, in ribbon order.
const ExpectedCommand kRibbon[] = {
  {u"学课文", u"打开窗口", ControlKind::Button, "ID_MULTI_WORD", 32849, u"播放列表"},
  {u"学课文", u"打开窗口", ControlKind::Button, "ID_SINGLE_WORD", 32847, u"文本窗口"},
  {u"学课文", u"打开窗口", ControlKind::Button, "ID_HZLIIST_SYSTEM", 32929, u"在线词典"},
  {u"学课文", u"打开窗口", ControlKind::MenuItem, "ID_TEXT_CIYU", 32948, u"微软必应词典"},
  {u"学课文", u"打开窗口", ControlKind::MenuItem, "ID_TEXT_HANZI", 32947, u"有道词典"},
  {u"学课文", u"打开窗口", ControlKind::MenuItem, "ID_HANZI_OUTLINE", 32983, u"百度词典"},
  {u"学课文", u"资源文件夹", ControlKind::Button, "ID_USER_PLAYLIST", 32808, u"导入文件夹"},
  {u"学课文", u"资源文件夹", ControlKind::Button, "ID_STOP_RECORD", 32772, u"删除文件夹"},
  {u"学课文", u"资源文件夹", ControlKind::Button, "ID_USER_RESFOLDER", 32877, u"进入文件夹"},
  {u"学课文", u"播放控制", ControlKind::Button, "ID_PLAYERPOPMENU_PAUSE", 33048, u"暂停"},
  {u"学课文", u"播放控制", ControlKind::Button, "ID_PLAYERPOPMENU_STOP", 33024, u"停止"},
  {u"学课文", u"播放控制", ControlKind::Button, "ID_PLAYERPOPMENU_REPLAY", 33049, u"重播"},
  {u"学课文", u"文本显示", ControlKind::Button, "ID_PYHZ_MODE", 32804, u"中英对照"},
  {u"学课文", u"文本显示", ControlKind::Button, "ID_PINYIN_MODE", 32805, u"英语模式"},
  {u"学课文", u"文本显示", ControlKind::Button, "ID_HANZI_MODE", 32806, u"中文模式"},
  {u"学课文", u"句子播放控制", ControlKind::ComboBox, "ID_HZLIIST_USER", 32930, u"播放"},
  {u"学课文", u"句子播放控制", ControlKind::ComboBox, "ID_BISHUN_NUMINPUT", 32899, u"语速"},
  {u"学课文", u"句子播放控制", ControlKind::ComboBox, "ID_SHOW_MAINPAGE", 32911, u""},
  {u"学课文", u"句子播放控制", ControlKind::Button, "ID_JUMP_BLANK", 32900, u"跳跃播放"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_HZLIIST_COPYHZ", 32931, u"跳过没有台词的片段"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_GETHZ_FROMTXT", 32937, u"跳过没有生词的句子"},
  {u"学课文", u"句子播放控制", ControlKind::Button, "ID_CLICKMODE", 32815, u"启用点读"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_CLICKMODE_PAUSE", 32830, u"点读后暂停"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_CLICKMODE_CONTINUE", 32831, u"点读后继续播放"},
  {u"学课文", u"句子播放控制", ControlKind::Button, "ID_BEGIN_REPEAT", 32816, u"开始复读"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_REPEAT1", 32824, u"复读3次"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_REPEAT2", 32825, u"复读6次"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_REPEAT3", 32826, u"复读10次"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_REPEAT4", 32827, u"复读20次"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_REPEAT5", 32828, u"复读50次"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_REPEAT6", 32829, u"复读100次"},
  {u"学课文", u"句子播放控制", ControlKind::Button, "ID_UNKOWNWORD", 32860, u"划词翻译"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_GETCZ_FROMTXT", 32984, u"本地词典"},
  {u"学课文", u"句子播放控制", ControlKind::MenuItem, "ID_HANZI_REVIEW", 32938, u"网络词典"},
  {u"学课文", u"句子播放控制", ControlKind::Button, "ID_HZEXERCISE_BIHUA", 32949, u"播放中文"},
  {u"学课文", u"字幕调节", ControlKind::Button, "ID_HZEXERCISE_PART", 32950, u"字幕"},
  {u"学课文", u"字幕调节", ControlKind::Button, "ID_CIZU_DONE", 32933, u"快进100毫秒"},
  {u"学课文", u"字幕调节", ControlKind::Button, "ID_FILL_TEXT_CIYU", 32956, u"延迟100毫秒"},
  {u"学课文", u"字幕调节", ControlKind::EditBox, "ID_CIZU_ALL", 32934, u"偏移量"},
  {u"学课文", u"字幕调节", ControlKind::Button, "ID_TEXT_MIAOHONG", 32871, u"保存"},
  {u"学课文", u"桌面字幕", ControlKind::Button, "ID_LYRICS", 32832, u"启用"},
  {u"学课文", u"桌面字幕", ControlKind::MenuItem, "ID_LYRICS_ENGCHN", 32833, u"中英双语"},
  {u"学课文", u"桌面字幕", ControlKind::MenuItem, "ID_LYRICS_ENG", 32834, u"英文字幕"},
  {u"学课文", u"桌面字幕", ControlKind::MenuItem, "ID_LYRICS_CHN", 32835, u"中文字幕"},
  {u"学课文", u"桌面字幕", ControlKind::Button, "ID_LYLIC_DEFAULT", 32902, u"默认值"},
  {u"学课文", u"桌面字幕", ControlKind::ColourButton, "ID_LYRICS_FONTCOLOR", 32837, u"字幕颜色"},
  {u"学课文", u"桌面字幕", ControlKind::ComboBox, "ID_LYRICS_FONTSIZE", 32836, u"字体大小"},
  {u"选词语", u"导入单词", ControlKind::Button, "ID_PINYIN_TRAINING", 32780, u"剪贴板"},
  {u"选词语", u"导入单词", ControlKind::Button, "ID_PASS_DUOYINZI", 32982, u"文件"},
  {u"选词语", u"导出单词", ControlKind::Button, "ID_CREATE_SCRIPT", 32910, u"导出"},
  {u"选词语", u"乱序", ControlKind::Button, "ID_CIZU_LUANXU", 32946, u"乱序"},
  {u"选词语", u"清空单词", ControlKind::Button, "ID_BISHUN_ASR", 32921, u"清空"},
  {u"选词语", u"追加模式", ControlKind::Button, "ID_ADD_TEXT", 33073, u"追加"},
  {u"选词语", u"生成学习任务", ControlKind::ComboBox, "ID_HZLIIST_PASTEHZ", 32936, u"词汇"},
  {u"选词语", u"生成学习任务", ControlKind::Button, "ID_IMPORT_WORD", 32854, u"获取词汇"},
  {u"选词语", u"保存单词", ControlKind::Button, "ID_HZLIST_SAVEHZ", 32928, u"保存"},
  {u"学习", u"单词", ControlKind::Button, "ID_LLK_CIYU_2", 32971, u"单词"},
  {u"学习", u"单词", ControlKind::Button, "ID_LLK_CIYU_3", 32972, u"词组"},
  {u"学习", u"单词", ControlKind::Button, "ID_LLK_CIYU_4", 32973, u"句型"},
  {u"学习", u"单词朗读控制", ControlKind::Button, "ID_WORD_AUTOPLAY", 32857, u"自动"},
  {u"学习", u"单词朗读控制", ControlKind::MenuItem, "ID_RECORD_EXPORT", 32905, u"朗读中文"},
  {u"学习", u"单词朗读控制", ControlKind::ComboBox, "ID_WOED_READTIMES", 32898, u"朗读"},
  {u"学习", u"单词朗读控制", ControlKind::ComboBox, "ID_SENTENCE_INTERVAL", 32901, u"语速"},
  {u"学习", u"单词朗读控制", ControlKind::ComboBox, "ID_KUOCI_1", 32943, u"音量"},
  {u"学习", u"单词朗读控制", ControlKind::Button, "ID_INCRESE_INDENT", 32784, u"美音"},
  {u"学习", u"单词朗读控制", ControlKind::Button, "ID_DECRESE_INDENT", 32783, u"英音"},
  {u"学习", u"单词朗读控制", ControlKind::Button, "ID_TEXT_CENTER", 32813, u"美英"},
  {u"学习", u"例句播放控制", ControlKind::Button, "ID_USE_HANZI_BIHUA", 32979, u"自动"},
  {u"学习", u"例句播放控制", ControlKind::Button, "ID_VOICE_TEXT_RANDOM", 32951, u"显示中文"},
  {u"学习", u"例句播放控制", ControlKind::ComboBox, "ID_KUOCI_2", 32944, u"语速"},
  {u"学习", u"例句播放控制", ControlKind::ComboBox, "ID_KUOCI_3", 32945, u"音量"},
  {u"学习", u"是否掌握", ControlKind::Button, "ID_BISHUN_CLICK", 32922, u"是"},
  {u"学习", u"是否掌握", ControlKind::Button, "ID_EXCERSIZE_WORD", 32881, u"否"},
  {u"练习", u"单词朗读练习", ControlKind::Button, "ID_HANZIQST_NEXT", 32919, u"跳过"},
  {u"练习", u"单词朗读练习", ControlKind::Button, "ID_SHOW_HANZI_STROKE", 32920, u"示范"},
  {u"练习", u"单词朗读练习", ControlKind::Button, "ID_SENTENCE_EXERCISE", 32965, u"朗读"},
  {u"练习", u"朗读录音", ControlKind::Button, "ID_BEGIN_RECORD", 32771, u"录音"},
  {u"练习", u"朗读录音", ControlKind::Button, "ID_RECORD_REPLAY", 32904, u"播放"},
  {u"练习", u"朗读录音", ControlKind::Button, "ID_EXPORT_WORDRECOERD", 33070, u"导出"},
  {u"练习", u"打字练习", ControlKind::Button, "ID_FILL_HANZI_PART", 32955, u"打字"},
  {u"练习", u"单词听写练习", ControlKind::ComboBox, "ID_VOICE_TEXT_PLAYTIMES", 32954, u"次数"},
  {u"练习", u"单词听写练习", ControlKind::ComboBox, "ID_VOICE_TEXT_INTERNAL", 32953, u"间隔"},
  {u"练习", u"单词听写练习", ControlKind::Button, "ID_TTS", 32774, u"开始"},
  {u"练习", u"单词听写练习", ControlKind::Button, "ID_PAUSE_LISTENING", 32957, u"暂停"},
  {u"练习", u"单词听写练习", ControlKind::Button, "ID_GETPINYIN_FROMHANZI", 32792, u"核对"},
  {u"口语", u"句子朗读", ControlKind::ComboBox, "ID_SENTENCE_PARTEN", 32908, u"播放"},
  {u"口语", u"句子朗读", ControlKind::Button, "ID_HZEXERCISE_HANZI", 32918, u"随机朗读"},
  {u"口语", u"句子朗读", ControlKind::Button, "ID_BEGIN_SENTRANSLATION", 33074, u"口译"},
  {u"口语", u"配音练习", ControlKind::Button, "ID_PLAYER_PLAYLIST_NEXT", 33028, u"部分配音"},
  {u"口语", u"配音练习", ControlKind::Button, "ID_PLAYER_PLAYLIST_RANDOM", 33029, u"全文配音"},
  {u"口语", u"配音练习", ControlKind::Button, "ID_UI_DEFAULT", 32812, u"暂停"},
  {u"口语", u"配音练习", ControlKind::Button, "ID_STOP_SENRECORD", 33069, u"停止"},
  {u"口语", u"配音练习", ControlKind::Button, "ID_PLAYER_SINGLE_NEXT", 33030, u"播放"},
  {u"口语", u"配音练习", ControlKind::Button, "ID_EXPORT_RECORDSEN", 33068, u"导出"},
  {u"口语", u"对话练习", ControlKind::Button, "ID_DIALOG_AROLE", 33075, u"角色A"},
  {u"口语", u"对话练习", ControlKind::Button, "ID_DIALOG_BROLE", 33076, u"角色B"},
  {u"口语", u"对话练习", ControlKind::Button, "ID_BEGIN_DIALOG", 33077, u"开始"},
  {u"游戏", u"单词朗读", ControlKind::Button, "ID_BEGIN_REALSCENE_TALK", 32873, u"提示"},
  {u"游戏", u"单词朗读", ControlKind::Button, "ID_LLK_CIYU", 32969, u"口译"},
  {u"游戏", u"单词朗读", ControlKind::Button, "ID_CIYU_JIELONG", 32974, u"填词"},
  {u"游戏", u"单词拼装", ControlKind::Button, "ID_HANZI_LLK", 32977, u"拼词"},
  {u"游戏", u"单词拼装", ControlKind::Button, "ID_COMBINE_SENTENCE", 32978, u"找错"},
  {u"游戏", u"单词拼装", ControlKind::Button, "ID_GAME_HELP", 32970, u"提示"},
  {u"测试", u"生成试题", ControlKind::Button, "ID_JUDGEUNKOWN", 32859, u"批量"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK1", 32986, u"看义找词"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK2", 32987, u"听音识义"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK3", 32988, u"英语注释"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK4", 32989, u"近义词"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK5", 32990, u"反义词"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK6", 32991, u"单词构造"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK7", 32992, u"词语搭配"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK8", 32993, u"选词填空"},
  {u"测试", u"生成试题", ControlKind::CheckBox, "ID_TEST_CHECK9", 32994, u"附加题"},
  {u"测试", u"生成试题", ControlKind::Button, "ID_ALL_TEST", 32958, u"生成"},
  {u"测试", u"生成试题", ControlKind::Button, "ID_JUDGEKOWN", 32858, u"取消"},
  {u"测试", u"交卷", ControlKind::Button, "ID_TEST_SUBMIT", 32967, u"交卷"},
  {u"测试", u"错题重做", ControlKind::Button, "ID_RETEST", 32968, u"重做"},
  {u"机器朗读", u"导入文本", ControlKind::Button, "ID_HZLIIST_DONE", 32935, u"剪贴板"},
  {u"机器朗读", u"导入文本", ControlKind::Button, "ID_HANZI_MIAOHONG", 32941, u"文本文件"},
  {u"机器朗读", u"中文语音库", ControlKind::ComboBox, "ID_DEFAULT_TTS", 33055, u"引擎"},
  {u"机器朗读", u"中文语音库", ControlKind::ComboBox, "ID_DEFAULT_SPEED", 33056, u"语速"},
  {u"机器朗读", u"中文语音库", ControlKind::ComboBox, "ID_DEFAULT_VOLUME", 33057, u"音量"},
  {u"机器朗读", u"英语语音库", ControlKind::ComboBox, "ID_ENGLISH_TTS", 33058, u"引擎"},
  {u"机器朗读", u"英语语音库", ControlKind::ComboBox, "ID_ENGLISH_SPEED", 33059, u"语速"},
  {u"机器朗读", u"英语语音库", ControlKind::ComboBox, "ID_ENGLISH_VOLUME", 33060, u"音量"},
  {u"机器朗读", u"播放控制", ControlKind::Button, "ID_CIZUMODE_BASIC", 32939, u"播放"},
  {u"机器朗读", u"播放控制", ControlKind::Button, "ID_CIZUMODE_RANDOM", 32940, u"暂停"},
  {u"配置", u"软件更新", ControlKind::Button, "ID_UPDATE_SOFT", 32867, u"更新软件"},
  {u"配置", u"帮助", ControlKind::Button, "ID_SHOW_HELP", 32861, u"查看"},
  {u"配置", u"工具条", ControlKind::Button, "ID_SHOW_TOOLBAR", 32876, u"显示"},
};

const char* KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Button: return "button";
    case ControlKind::MenuItem: return "menu item";
    case ControlKind::ComboBox: return "combo box";
    case ControlKind::EditBox: return "edit box";
    case ControlKind::CheckBox: return "check box";
    case ControlKind::ColourButton: return "colour button";
  }
  return "?";
}

TEST(RibbonCommandTable, HoldsEveryCommandOnceInRibbonOrder) {
  const std::vector<RibbonCommand>& commands = RibbonCommands();
  ASSERT_EQ(commands.size(), std::size(kRibbon));
  for (size_t i = 0; i < commands.size(); ++i) {
    const ExpectedCommand& want = kRibbon[i];
    const RibbonCommand& got = commands[i];
    SCOPED_TRACE(std::string(want.name) + " at row " + std::to_string(i));
    EXPECT_EQ(got.categoryText(), QString::fromUtf16(want.category));
    EXPECT_EQ(got.panelText(), QString::fromUtf16(want.panel));
    EXPECT_STREQ(KindName(got.kind), KindName(want.kind));
    EXPECT_STREQ(got.name, want.name);
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.captionText(), QString::fromUtf16(want.caption));
  }
}

TEST(RibbonCommandTable, FindsEachCommandByIdAndNothingElse) {
  for (const ExpectedCommand& want : kRibbon) {
    const RibbonCommand* got = FindRibbonCommand(want.id);
    ASSERT_NE(got, nullptr) << want.name;
    EXPECT_STREQ(got->name, want.name);
  }
  // The looks, the application menu and the status bar are not ribbon commands.
  for (int id : {0, -1, 215, 219, kAppExitId, kAppAboutId, 32843, 32844, 32845})
    EXPECT_EQ(FindRibbonCommand(id), nullptr) << id;
}

TEST(RibbonCommandTable, IdsAndNamesAreUniqueAcrossTheWholeFrame) {
  std::set<int> ids;
  std::set<std::string> names;
  auto add = [&](int id, const char* name) {
    EXPECT_TRUE(ids.insert(id).second) << "id " << id << " twice";
    EXPECT_TRUE(names.insert(name).second) << name << " twice";
    EXPECT_TRUE(std::string(name).starts_with("ID_")) << name;
  };
  for (const RibbonCommand& c : RibbonCommands()) add(c.id, c.name);
  for (const FrameMenuCommand& c : LookCommands()) add(c.id, c.name);
  for (const FrameMenuCommand& c : ApplicationMenuCommands()) add(c.id, c.name);
  add(AboutCommand().id, AboutCommand().name);
  EXPECT_EQ(ids.size(), std::size(kRibbon) + 5 + 1 + 1);
}

TEST(RibbonCategories, AreTheNineTabsInOrderAndGroupTheCommands) {
  const QStringList tabs = {u"学课文"_s, u"选词语"_s, u"学习"_s, u"练习"_s, u"口语"_s,
                            u"游戏"_s,   u"测试"_s,   u"机器朗读"_s, u"配置"_s};
  EXPECT_EQ(RibbonCategories(), tabs);
  // Each category's commands form one block, the blocks in tab order.
  QStringList blocks;
  for (const RibbonCommand& c : RibbonCommands())
    if (blocks.isEmpty() || blocks.last() != c.categoryText()) blocks.append(c.categoryText());
  EXPECT_EQ(blocks, tabs);
}

TEST(RibbonCategories, PanelsOfACategoryAreContiguous) {
  QSet<QString> seen;
  QString previous;
  for (const RibbonCommand& c : RibbonCommands()) {
    const QString key = c.categoryText() + u'/' + c.panelText();
    if (key != previous) {
      EXPECT_FALSE(seen.contains(key)) << key.toStdString() << " is split";
      seen.insert(key);
      previous = key;
    }
  }
}

// Each drop-down menu item and the button whose menu holds it.
TEST(RibbonMenus, EachMenuItemHangsUnderItsButton) {
  struct Case {
    int item;
    int button;
  };
  const Case cases[] = {
      {32948, 32929}, {32947, 32929}, {32983, 32929},  // online dictionaries under "在线词典"
      {32931, 32900}, {32937, 32900},                  // skips under "跳跃播放"
      {32830, 32815}, {32831, 32815},                  // under "启用点读"
      {32824, 32816}, {32825, 32816}, {32826, 32816},  // repeat counts under "开始复读"
      {32827, 32816}, {32828, 32816}, {32829, 32816},
      {32984, 32860}, {32938, 32860},                  // sources under "划词翻译"
      {32833, 32832}, {32834, 32832}, {32835, 32832},  // languages under the desktop subtitles' "启用"
      {32905, 32857},                                  // "朗读中文" under the word reading's "自动"
  };
  std::set<int> covered;
  for (const Case& c : cases) {
    const RibbonCommand* parent = MenuParent(c.item);
    ASSERT_NE(parent, nullptr) << c.item;
    EXPECT_EQ(parent->id, c.button) << c.item;
    covered.insert(c.item);
  }
  // Every menu item of the table is one of the cases, and only menu items have a parent.
  for (const RibbonCommand& command : RibbonCommands()) {
    if (command.kind == ControlKind::MenuItem)
      EXPECT_TRUE(covered.count(command.id)) << command.name;
    else
      EXPECT_EQ(MenuParent(command.id), nullptr) << command.name;
  }
  EXPECT_EQ(MenuParent(12345), nullptr);
}

TEST(RibbonBoxes, ComboAndEditBoxesHoldTheirEntriesAndInitialText) {
  const QString none;  // the empty entry that ends several lists
  const QStringList times = {u"1次"_s, u"2次"_s, u"3次"_s, u"5次"_s, u"8次"_s, u"10次"_s, u"20次"_s, u"100次"_s, none};
  const QStringList speeds = {u"快速3"_s, u"快速2"_s, u"快速1"_s, u"正常"_s, u"慢速1"_s,
                              u"慢速2"_s, u"慢速3"_s, u"慢速4"_s, u"慢速5"_s, none};
  const QStringList volumes = {u"0"_s,  u"10"_s, u"20"_s, u"40"_s, u"50"_s, u"60"_s,
                               u"70"_s, u"80"_s, u"90"_s, u"100"_s, none};
  const QStringList voiceSpeeds = {u"慢5"_s, u"慢4"_s, u"慢3"_s, u"慢2"_s, u"慢1"_s,
                                   u"正常"_s, u"快1"_s, u"快2"_s, u"快3"_s, none};
  const QStringList voiceVolumes = {u"0"_s,  u"10"_s, u"20"_s, u"30"_s, u"40"_s, u"50"_s,
                                    u"60"_s, u"70"_s, u"80"_s, u"90"_s, u"100"_s, none};
  struct Case {
    int id;
    QStringList entries;
    QString initial;
    int width;
  };
  const Case cases[] = {
      {32930, times, u"1次"_s, 0},
      {32899, speeds, u"正常"_s, 0},
      {32901, speeds, u"正常"_s, 0},
      {32944, speeds, u"正常"_s, 0},
      {32911,
       {u"句间不停顿"_s, u"停顿1倍对白时长"_s, u"停顿2倍对白时长"_s, u"停顿3倍对白时长"_s, u"停顿1秒"_s,
        u"停顿3秒"_s, u"停顿6秒"_s, u"停顿1倍对白时长+3秒"_s, u"停顿1倍对白时长+6秒"_s},
       u"句间不停顿"_s, 0},
      {32934, {}, u"0"_s, 50},
      {32836, {u"20"_s, u"30"_s, u"40"_s, u"50"_s, u"60"_s, u"70"_s, u"80"_s, u"90"_s, u"100"_s}, u"50"_s, 0},
      {32936,
       {u"10个"_s, u"20个"_s, u"30个"_s, u"40个"_s, u"50个"_s, u"100个"_s, u"200个"_s, u"5000个"_s, u"1000个"_s, none},
       u"20个"_s, 0},
      {32898, times, u"1次"_s, 0},
      {32943, volumes, u"60"_s, 0},
      {32945, volumes, u"60"_s, 0},
      {32954, {u"1次"_s, u"2次"_s, u"3次"_s, u"5次"_s, u"10次"_s, u"20次"_s, u"100次"_s, none}, u"3次"_s, 0},
      {32953, {u"1秒"_s, u"2秒"_s, u"3秒"_s, u"5秒"_s, u"10秒"_s, none}, u"2秒"_s, 0},
      {32908,
       {u"1次"_s, u"2次"_s, u"3次"_s, u"4次"_s, u"5次"_s, u"6次"_s, u"7次"_s, u"8次"_s, u"9次"_s, u"10次"_s, none},
       u"1次"_s, 0},
      {33055, {}, none, 0},  // filled with the voices at start-up
      {33058, {}, none, 0},
      {33056, voiceSpeeds, u"正常"_s, 0},
      {33059, voiceSpeeds, u"正常"_s, 0},
      {33057, voiceVolumes, u"100"_s, 0},
      {33060, voiceVolumes, u"100"_s, 0},
  };
  std::set<int> covered;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const ComboContents* got = FindComboContents(c.id);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->entries, c.entries);
    EXPECT_EQ(got->initial, c.initial);
    EXPECT_EQ(got->width, c.width);
    covered.insert(c.id);
  }
  // Exactly the combo and edit boxes of the ribbon have contents.
  for (const RibbonCommand& command : RibbonCommands()) {
    const bool box = command.kind == ControlKind::ComboBox || command.kind == ControlKind::EditBox;
    EXPECT_EQ(covered.count(command.id) == 1, box) << command.name;
    if (!box) {
      EXPECT_EQ(FindComboContents(command.id), nullptr) << command.name;
    }
  }
}

TEST(FrameMenus, ApplicationMenuAboutAndLooks) {
  ASSERT_EQ(ApplicationMenuCommands().size(), 1u);
  EXPECT_STREQ(ApplicationMenuCommands()[0].name, "ID_APP_EXIT");
  EXPECT_EQ(ApplicationMenuCommands()[0].id, 57665);
  EXPECT_EQ(QString::fromUtf16(ApplicationMenuCommands()[0].caption), u"退出(&X)"_s);
  EXPECT_EQ(QString::fromUtf16(kRecentFilesCaption), u"最近使用的文档"_s);
  EXPECT_STREQ(AboutCommand().name, "ID_APP_ABOUT");
  EXPECT_EQ(AboutCommand().id, 57664);
  EXPECT_EQ(QString::fromUtf16(AboutCommand().caption), QString());
  EXPECT_EQ(QString::fromUtf16(kLookMenuCaption), u"样式"_s);

  struct Look {
    const char* name;
    int id;
    QString caption;
  };
  const Look looks[] = {
      {"ID_VIEW_APPLOOK_OFF_2007_BLUE", 215, u"Office 2007 (蓝色样式)(&B)"_s},
      {"ID_VIEW_APPLOOK_OFF_2007_BLACK", 216, u"Office 2007 (黑色样式)(&L)"_s},
      {"ID_VIEW_APPLOOK_OFF_2007_SILVER", 217, u"Office 2007 (银色样式)(&S)"_s},
      {"ID_VIEW_APPLOOK_OFF_2007_AQUA", 218, u"Office 2007 (水绿色样式)(&A)"_s},
      {"ID_VIEW_APPLOOK_WINDOWS_7", 219, u"Windows 7(&D)"_s},
  };
  ASSERT_EQ(LookCommands().size(), std::size(looks));
  for (size_t i = 0; i < std::size(looks); ++i) {
    EXPECT_STREQ(LookCommands()[i].name, looks[i].name);
    EXPECT_EQ(LookCommands()[i].id, looks[i].id);
    EXPECT_EQ(QString::fromUtf16(LookCommands()[i].caption), looks[i].caption);
  }
  EXPECT_EQ(kFirstLookId, 215);
  EXPECT_EQ(kLastLookId, 219);
  EXPECT_EQ(kDefaultLookId, 216);
}

TEST(ModeOfCategory, GivesEachCategoryItsMode) {
  struct Case {
    QString category;
    int mode;
  };
  const Case cases[] = {
      {u"练习"_s, 1},     {u"测试"_s, 2},   {u"学习"_s, 3},   {u"学课文"_s, 4}, {u"选词语"_s, 5},
      {u"游戏"_s, 6},     {u"口语"_s, 7},   {u"机器朗读"_s, 9},
      {u" 学习 "_s, 3},   // the name is trimmed
      {u"配置"_s, 0},     {QString(), 0},   {u"学"_s, 0},     {u"学课文2"_s, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ModeOfCategory(c.category), c.mode) << c.category.toStdString();
  // No category selects the authoring page.
  for (const QString& category : RibbonCategories()) EXPECT_NE(ModeOfCategory(category), 8);
}

}  // namespace
}  // namespace qm
