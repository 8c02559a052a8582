/*
 * Holds the ribbon's fixed data as function-local statics, each built on its first call and kept
 * for the rest of the program, so every pointer or reference handed out stays valid.
 * RibbonCommands lists the controls in ribbon order, and that order carries meaning: MenuParent
 * finds a menu item's button by walking back to the nearest Button above it. FindComboContents
 * answers from a separate map keyed by the same ids, built once by MakeComboTable. The frame's
 * look, exit and about commands sit outside the categories, and ModeOfCategory turns a category
 * caption into a mode number.
 */
#include "app/CommandTable.h"

#include <map>

namespace qm {

const std::vector<RibbonCommand>& RibbonCommands() {
  // Row order matters. MenuParent gives each MenuItem the last Button listed above it, so 32931
  // "跳过没有台词的片段" belongs to 32900 "跳跃播放", and 32948 belongs to 32929 "在线词典". A new item must go
  // below its own button and above the next button.
  static const std::vector<RibbonCommand> commands = {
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
      {u"机器朗读", u"播放控制", ControlKind::Button, "ID_READING_STOP", 33090, u"停止"},
      {u"配置", u"软件更新", ControlKind::Button, "ID_UPDATE_SOFT", 32867, u"更新软件"},
      {u"配置", u"帮助", ControlKind::Button, "ID_SHOW_HELP", 32861, u"查看"},
      {u"配置", u"工具条", ControlKind::Button, "ID_SHOW_TOOLBAR", 32876, u"显示"},
  };
  // This is a reference to the one static vector, so callers may keep pointers to its rows.
  return commands;
}

// Each caption here equals the category text of a block of rows in RibbonCommands, listed in the
// same order as those blocks.
QStringList RibbonCategories() {
  return {QStringLiteral("学课文"), QStringLiteral("选词语"), QStringLiteral("学习"),
          QStringLiteral("练习"),   QStringLiteral("口语"),   QStringLiteral("游戏"),
          QStringLiteral("测试"),   QStringLiteral("机器朗读"), QStringLiteral("配置")};
}

// This is a linear search in which the first row with the id wins. An unknown id, including the
// frame commands' ids such as 57665, gives null.
const RibbonCommand* FindRibbonCommand(int id) {
  for (const RibbonCommand& command : RibbonCommands())
    if (command.id == id) return &command;
  return nullptr;
}

// Walks the rows once, remembering the most recent Button. Reaching the id returns that Button
// only when the row is a MenuItem. A Button, ComboBox or other kind gives null, as does an id not
// in the table or an item with no Button above it.
const RibbonCommand* MenuParent(int menuItemId) {
  const RibbonCommand* parent = nullptr;
  for (const RibbonCommand& command : RibbonCommands()) {
    if (command.id == menuItemId) return command.kind == ControlKind::MenuItem ? parent : nullptr;
    // Only Buttons become parents; combo boxes and menu items in between leave the remembered
    // Button as it is.
    if (command.kind == ControlKind::Button) parent = &command;
  }
  return nullptr;
}

namespace {

// Counts from `from` to `to` inclusive in steps of `step`, which must be positive. Numbered(20,
// 100, 10, "") gives "20", "30" … "100", nine entries, and Numbered(1, 10, 1, "次") gives "1次" to
// "10次".
QStringList Numbered(int from, int to, int step, const QString& suffix) {
  QStringList entries;
  for (int n = from; n <= to; n += step) entries.append(QString::number(n) + suffix);
  return entries;
}

std::map<int, ComboContents> MakeComboTable() {
  // Shared by the lesson play count box 32930 and the word read count box 32898, both starting at
  // "1次".
  const QStringList times = {"1次", "2次", "3次", "5次", "8次", "10次", "20次", "100次"};
  // Runs from fast to slow with 正常 fourth. It is used by the three speed boxes 32899, 32901 and
  // 32944, all starting at 正常.
  const QStringList speeds = {"快速3", "快速2", "快速1", "正常", "慢速1", "慢速2", "慢速3", "慢速4", "慢速5"};
  // Used by the word volume box 32943 and the example volume box 32945, both starting at "60".
  const QStringList volumes = {"0", "10", "20", "40", "50", "60", "70", "80", "90", "100"};
  // The voices' speeds run from fast to slow as the lesson's do.
  const QStringList voiceSpeeds = {"快3", "快2", "快1", "正常", "慢1", "慢2", "慢3", "慢4", "慢5"};
  std::map<int, ComboContents> table;
  // The boxes offer their values only: an empty last entry would read as a
  // choice of nothing.
  table[32930] = {times, "1次"};
  for (int id : {32899, 32901, 32944}) table[id] = {speeds, "正常"};
  // Nine pause choices between sentences for box 32911, whose ribbon caption is empty; the box
  // starts at no pause.
  table[32911] = {{"句间不停顿", "停顿1倍对白时长", "停顿2倍对白时长", "停顿3倍对白时长", "停顿1秒", "停顿3秒",
                   "停顿6秒", "停顿1倍对白时长+3秒", "停顿1倍对白时长+6秒"},
                  "句间不停顿"};
  // 32934 is the edit box "偏移量". It has no entries and an initial text of "0", and it sets the
  // width field, which only edit boxes use, to 50.
  table[32934] = {{}, "0", 50};
  // Font size box 32836 offers "20" to "100" in tens and starts at "50", the AppSettings default
  // for the desktop subtitle font size.
  table[32836] = {Numbered(20, 100, 10, QString()), "50"};
  // Word-count box 32936 of the 生成学习任务 panel keeps the entries in the order written here.
  table[32936] = {QStringList{"10个", "20个", "30个", "40个", "50个", "100个", "200个", "5000个", "1000个"},
                  "20个"};
  table[32898] = {times, "1次"};
  for (int id : {32943, 32945}) table[id] = {volumes, "60"};
  // These are dictation plays 32954 and interval 32953. Their initial texts must stay in step with
  // the AppSettings dictation defaults.
  table[32954] = {QStringList{"1次", "2次", "3次", "5次", "10次", "20次", "100次"}, "3次"};
  table[32953] = {QStringList{"1秒", "2秒", "3秒", "5秒", "10秒"}, "2秒"};
  // Sentence play count box 32908 offers "1次" to "10次".
  table[32908] = {Numbered(1, 10, 1, "次"), "1次"};
  // The voice boxes are filled at start-up with the installed voices.
  for (int id : {33055, 33058}) table[id] = {{}, QString()};
  for (int id : {33056, 33059}) table[id] = {voiceSpeeds, "正常"};
  // Voice volumes run "0" to "100" in tens, eleven entries, starting at "100".
  for (int id : {33057, 33060}) table[id] = {Numbered(0, 100, 10, QString()), "100"};
  return table;
}

}  // namespace

const ComboContents* FindComboContents(int id) {
  // The map is built on the first call, and the returned pointer points into it for the program's
  // life. Ids of buttons, menu items and check boxes are absent and give null, for example 32900.
  // 33055 gives contents whose entries are empty.
  static const std::map<int, ComboContents> table = MakeComboTable();
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

const std::vector<FrameMenuCommand>& LookCommands() {
  // The ids run from kFirstLookId (215) to kLastLookId (219) without gaps, in this order, and
  // kDefaultLookId (216) is the second row.
  static const std::vector<FrameMenuCommand> looks = {
      {"ID_VIEW_APPLOOK_OFF_2007_BLUE", 215, u"Office 2007 (蓝色样式)(&B)"},
      {"ID_VIEW_APPLOOK_OFF_2007_BLACK", 216, u"Office 2007 (黑色样式)(&L)"},
      {"ID_VIEW_APPLOOK_OFF_2007_SILVER", 217, u"Office 2007 (银色样式)(&S)"},
      {"ID_VIEW_APPLOOK_OFF_2007_AQUA", 218, u"Office 2007 (水绿色样式)(&A)"},
      {"ID_VIEW_APPLOOK_WINDOWS_7", 219, u"Windows 7(&D)"},
  };
  return looks;
}

const std::vector<FrameMenuCommand>& ApplicationMenuCommands() {
  // There is one row only: the exit command, with its id and caption constants.
  static const std::vector<FrameMenuCommand> items = {{"ID_APP_EXIT", kAppExitId, kAppExitCaption}};
  return items;
}

const FrameMenuCommand& AboutCommand() {
  static const FrameMenuCommand about = {"ID_APP_ABOUT", kAppAboutId, u""};
  return about;
}

// The lookup trims its input first, so " 学习 " gives 3, while 配置, any other text and an empty text
// give 0. The numbers do not follow tab order: 练习 is 1 and 测试 is 2, while the first tab, 学课文, is
// 4.
int ModeOfCategory(const QString& category) {
  static const std::map<QString, int> modes = {
      {"学课文", 4}, {"选词语", 5}, {"学习", 3}, {"练习", 1}, {"口语", 7}, {"游戏", 6}, {"测试", 2}, {"机器朗读", 9},
  };
  auto it = modes.find(category.trimmed());
  return it == modes.end() ? 0 : it->second;
}

}  // namespace qm
