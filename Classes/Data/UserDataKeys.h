// The stored keys of the player's values, and the forms of the indexed ones.
#pragma once

#include <string>

namespace UserDataKeys {

// Each text is the name a value is saved under. Changing one leaves the player's saved value
// unread under the old name.
inline constexpr const char* GAMEMODE = "USER_DATA_GAMEMODE";
inline constexpr const char* LEVEL = "USER_DATA_LEVEL";
inline constexpr const char* EXP = "USER_DATA_EXP";
// A base for one key per gate: gate 3 uses "USER_DATA_KEYCOUNT_3". KEYMISSION is indexed the same
// way.
inline constexpr const char* KEYCOUNT = "USER_DATA_KEYCOUNT";
inline constexpr const char* KEYMISSION = "USER_DATA_KEYMISSION";
// Indexed by game mode, not by stage; the stored value is itself a stage index. kHeadFields spells
// both full keys out, so they must change together with this base.
inline constexpr const char* LASTSTAGE = "USER_DATA_LASTSTAGE";
// This base and the next two take a stage and then a mode, giving 160 * 2 = 320 keys each.
inline constexpr const char* STAGECLEARRECORD = "USER_DATA_STAGECLEARRECORD";
inline constexpr const char* STAGESCORERECORD = "USER_DATA_STAGESCORERECORD";
inline constexpr const char* STAGEGRADERECORD = "USER_DATA_STAGEGRADERECORD";
inline constexpr const char* KILLMONSTER = "USER_DATA_KILLMONSTER";
inline constexpr const char* BESTSCORE = "USER_DATA_BESTSCORE";
inline constexpr const char* COIN = "USER_DATA_COIN";
inline constexpr const char* HEART = "USER_DATA_HEART";
inline constexpr const char* HEARTTIME = "USER_DATA_HEARTTIME";
// Positions count from 0 but the key texts from 1, so ITEM[0] is "USER_DATA_ITEM1". These keys are
// complete and do not go through indexed.
inline constexpr const char* ITEM[] = {"USER_DATA_ITEM1", "USER_DATA_ITEM2", "USER_DATA_ITEM3", "USER_DATA_ITEM4",
                                       "USER_DATA_ITEM5"};
// One pot has the same position in PLANT, PLANTSEED, PLANTTIME and PLANTDIETIME, which together
// make the twelve farm keys.
inline constexpr const char* PLANT[] = {"USER_DATA_PLANT1", "USER_DATA_PLANT2", "USER_DATA_PLANT3"};
inline constexpr const char* PLANTSEED[] = {"USER_DATA_PLANT1SEED", "USER_DATA_PLANT2SEED", "USER_DATA_PLANT3SEED"};
inline constexpr const char* PLANTTIME[] = {"USER_DATA_PLANT1TIME", "USER_DATA_PLANT2TIME", "USER_DATA_PLANT3TIME"};
inline constexpr const char* PLANTDIETIME[] = {"USER_DATA_PLANT1DIETIME", "USER_DATA_PLANT2DIETIME",
                                               "USER_DATA_PLANT3DIETIME"};
inline constexpr const char* INFINITYSCORERECORD = "USER_DATA_INFINITYSCORERECORD";
inline constexpr const char* OLDWEEK = "USER_DATA_OLDWEEK";
// The weekly infinity reward not yet accepted, "<coins> <week>"; never in the backup file.
inline constexpr const char* WEEKLYREWARD = "USER_DATA_WEEKLYREWARD";
// A base indexed by lane 0-6.
inline constexpr const char* WALLLEVEL = "USER_DATA_WALLLEVEL";
// The spelling is part of the saved key and must stay as it is.
inline constexpr const char* SETTIGNOPTION = "USER_DATA_SETTIGNOPTION";
inline constexpr const char* SETTINGSOUND = "USER_DATA_SETTINGSOUND";
inline constexpr const char* SETTINGBACKGROUNDSOUND = "USER_DATA_SETTINGBACKGROUNDSOUND";
inline constexpr const char* SETTINGSOUNDEFFECT = "USER_DATA_SETTINGSOUNDEFFECT";
inline constexpr const char* SETTINGPUSH = "USER_DATA_SETTINGPUSH";
inline constexpr const char* PUSHID = "USER_DATA_PUSHID";
inline constexpr const char* ISSHOWREVIEWPOPUP = "USER_DATA_ISSHOWREVIEWPOPUP";
inline constexpr const char* ISTUTORIAL = "USER_DATA_ISTUTORIAL";
inline constexpr const char* ISTUTORIALITEM = "USER_DATA_ISTUTORIALITEM";
inline constexpr const char* ISTUTORIALPLANT = "USER_DATA_ISTUTORIALPLANT";
inline constexpr const char* ISSTORY = "USER_DATA_ISSTORY";
inline constexpr const char* ISSTARTERITEM = "USER_DATA_ISSTARTERITEM";
inline constexpr const char* REWARD_TIME = "USER_DATA_REWARD_TIME";
inline constexpr const char* USERID = "USER_DATA_USERID";
inline constexpr const char* ISAPPLOGIN = "USER_DATA_ISAPPLOGIN";
inline constexpr const char* ISAPPBACKUP = "USER_DATA_ISAPPBACKUP";
inline constexpr const char* INVITECOUNT = "USER_DATA_INVITECOUNT";
inline constexpr const char* MISSION_TYPE = "USER_DATA_MISSION_TYPE";
inline constexpr const char* MISSION_STAGE = "USER_DATA_MISSION_STAGE";
inline constexpr const char* LASTPLAYTIME = "USER_DATA_LASTPLAYTIME";
// Lets initData make its full write while true; setUserData and a restore set it to false.
inline constexpr const char* STARTER = "USER_DATA_STARTER";

// "%s_%d": base key and one index.
inline std::string indexed(const char* base, int index) { return std::string(base) + "_" + std::to_string(index); }
// "%s_%d_%d": base key, stage index and game mode.
inline std::string indexed(const char* base, int stage, int mode) {
  // Stage 12 in mode 1 gives "_12_1" after the base. Both arguments are ints, so swapping them
  // compiles but names another record.
  return indexed(base, stage) + "_" + std::to_string(mode);
}

}  // namespace UserDataKeys
