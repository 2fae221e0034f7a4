#include "serverplaceholders.h"
#include "spelling.h"

#include <algorithm>

namespace Dialect {

using namespace Qt::StringLiterals;

namespace {

// From the pages of a public datapack and the code of a public server,
// which fills in the rest of them. Sorted by exact spelling.
// clang-format off
constexpr QLatin1StringView kKnown[] = {
    "AGIT_AUCTION_BID"_L1, "AGIT_AUCTION_BIDCOUNT"_L1, "AGIT_AUCTION_COUNT"_L1, "AGIT_AUCTION_DESC"_L1,
    "AGIT_AUCTION_END"_L1, "AGIT_AUCTION_MIN"_L1, "AGIT_AUCTION_MINBID"_L1, "AGIT_AUCTION_MYBID"_L1,
    "AGIT_AUCTION_REMAIN"_L1, "AGIT_BID"_L1, "AGIT_BID_REMAIN"_L1, "AGIT_DEPOSIT"_L1, "AGIT_LAST_PRICE"_L1,
    "AGIT_LEASE"_L1, "AGIT_LINK_BACK"_L1, "AGIT_LINK_BIDLIST"_L1, "AGIT_LINK_RE"_L1, "AGIT_LIST"_L1,
    "AGIT_LOCATION"_L1, "AGIT_NAME"_L1, "AGIT_OWNER_PLEDGE_NAME"_L1, "AGIT_PLEDGE_ADENA"_L1, "AGIT_SIZE"_L1,
    "AgitDecoCost"_L1, "AgitDecoEffect"_L1, "AgitDecoSubmit"_L1, "BFCost"_L1, "BFDepth"_L1, "BFExpire"_L1,
    "BFReset"_L1, "CASTLE"_L1, "CLANHALL"_L1, "DANGER"_L1, "DawnTicketBundle"_L1, "DawnTicketLeft"_L1,
    "DawnTicketPrice"_L1, "FISHING"_L1, "FORT"_L1, "FUNC_TYPE"_L1, "HPCost"_L1, "HPDepth"_L1, "HPExpire"_L1,
    "HPReset"_L1, "HQ"_L1, "LAND"_L1, "LIST"_L1, "LOCATION"_L1, "MAP"_L1, "MPCost"_L1, "MPDepth"_L1,
    "MPExpire"_L1, "MPLeft"_L1, "MPReset"_L1, "NOLAND"_L1, "NOSTORE"_L1, "NOSUMMON"_L1,
    "OWNER_PLEDGE_MASTER"_L1, "OWNER_PLEDGE_NAME"_L1, "PEACE"_L1, "PLEDGE_ADENA"_L1, "PVP"_L1, "SCRIPT"_L1,
    "SIEGE"_L1, "SWAMP"_L1, "TAX"_L1, "TOWN"_L1, "TOWN_NAME"_L1, "TPCost"_L1, "TPDepth"_L1, "TPExpire"_L1,
    "TPReset"_L1, "TutorialQuest"_L1, "WATER"_L1, "XPCost"_L1, "XPDepth"_L1, "XPExpire"_L1, "XPReset"_L1,
    "ZLIST"_L1, "abnormals"_L1, "acc"_L1, "access"_L1, "account"_L1, "accu"_L1, "accuracy"_L1,
    "activeWorlds"_L1, "adena"_L1, "affect_type"_L1, "affects"_L1, "again"_L1, "aggro"_L1, "aggrolist"_L1,
    "agitList"_L1, "ai"_L1, "ai_clan"_L1, "ai_enemy_clan"_L1, "ai_intention"_L1, "ai_type"_L1, "alliance"_L1,
    "announcements"_L1, "announces"_L1, "apply"_L1, "aspd"_L1, "atkElemType"_L1, "atkElemVal"_L1, "atkRng"_L1,
    "atkType"_L1, "atkrange"_L1, "atkspd"_L1, "atktype"_L1, "attributeatktype"_L1, "attributeatkvalue"_L1,
    "attributedark"_L1, "attributeearth"_L1, "attributefire"_L1, "attributeholy"_L1, "attributewater"_L1,
    "attributewind"_L1, "auctionEnd"_L1, "author"_L1, "badge"_L1, "baseclass"_L1, "battles"_L1,
    "bidNumber"_L1, "bidderList"_L1, "block_list"_L1, "blood"_L1, "bloodoath"_L1, "blueStoneNeeded"_L1,
    "bonusTable"_L1, "bossColor"_L1, "bossStatus"_L1, "brackets"_L1, "buffs"_L1, "busymessage"_L1,
    "buttnext"_L1, "buttprev"_L1, "castle"_L1, "castleId"_L1, "castleInfo"_L1, "castleName"_L1,
    "castleSide"_L1, "castlename"_L1, "castles"_L1, "castspd"_L1, "change"_L1, "change_curtain"_L1,
    "change_exp"_L1, "change_fixture"_L1, "change_hp"_L1, "change_item"_L1, "change_mp"_L1,
    "change_support"_L1, "change_tele"_L1, "char"_L1, "characters"_L1, "clan"_L1, "clan1"_L1, "clan2"_L1,
    "clan3"_L1, "clan4"_L1, "clan5"_L1, "clanAdena"_L1, "clanHall"_L1, "clanHallGrade"_L1, "clanHallId"_L1,
    "clanHallOwner"_L1, "clanHallSize"_L1, "clanLeader"_L1, "clanMem1"_L1, "clanMem2"_L1, "clanMem3"_L1,
    "clanMem4"_L1, "clanMem5"_L1, "clanName"_L1, "clan_ally"_L1, "clan_count"_L1, "clan_has_castle"_L1,
    "clan_has_clanhall"_L1, "clan_has_fortress"_L1, "clan_leader"_L1, "clan_level"_L1, "clan_name"_L1,
    "clan_players_count"_L1, "clan_points"_L1, "clanhallId"_L1, "clanhallName"_L1, "clanhallOwner"_L1,
    "clanhalls"_L1, "clanleadername"_L1, "clanname"_L1, "class"_L1, "class_name"_L1, "classid"_L1, "clock"_L1,
    "coins"_L1, "collision_height"_L1, "collision_radius"_L1, "con"_L1, "cond_table"_L1, "content"_L1,
    "contribStoneColor"_L1, "cost"_L1, "costFailDayLeft"_L1, "count"_L1, "country"_L1, "cpuCoreCount"_L1,
    "cpuName"_L1, "cpuSpeed"_L1, "crit"_L1, "critannounces"_L1, "critical"_L1, "critrate"_L1, "cspd"_L1,
    "current_player_name"_L1, "current_player_objectId"_L1, "currentcp"_L1, "currenthp"_L1, "currentload"_L1,
    "currentmp"_L1, "curtain"_L1, "curtain_period"_L1, "cwinfo"_L1, "darkDef"_L1, "data"_L1, "date"_L1,
    "datetime"_L1, "dayNight"_L1, "death_count"_L1, "delay"_L1, "delete_all_msg"_L1, "details"_L1, "dex"_L1,
    "dist"_L1, "dmglevel"_L1, "dmgzone_price"_L1, "donate"_L1, "doorId"_L1, "doorName"_L1, "doorid"_L1,
    "doorlevel"_L1, "doors"_L1, "draw"_L1, "dropListButtons"_L1, "duration"_L1, "earthDef"_L1,
    "editor_index"_L1, "editors"_L1, "effectSize"_L1, "ejectDuration"_L1, "ele_atk"_L1, "ele_atk_value"_L1,
    "ele_ddark"_L1, "ele_dearth"_L1, "ele_dfire"_L1, "ele_dholy"_L1, "ele_dwater"_L1, "ele_dwind"_L1,
    "emptyDuration"_L1, "enchantLevel"_L1, "end"_L1, "evas"_L1, "evasion"_L1, "event"_L1, "eventCreator"_L1,
    "eventInfo"_L1, "eventName"_L1, "exp"_L1, "exp_period"_L1, "exp_recovery"_L1, "fav_add_date"_L1,
    "fav_bypass"_L1, "fav_count"_L1, "fav_id"_L1, "fav_list"_L1, "fav_title"_L1, "fee"_L1, "fences"_L1,
    "festivalMins"_L1, "festivalType"_L1, "feud_name"_L1, "fireDef"_L1, "first"_L1, "fixture"_L1,
    "fixture_period"_L1, "food"_L1, "format"_L1, "fortId"_L1, "fortName"_L1, "forts"_L1, "fortune"_L1,
    "freeMem"_L1, "freeclanhalls"_L1, "friend_list"_L1, "funcCost"_L1, "funcEffect"_L1, "funcId"_L1,
    "funcLv"_L1, "functionList"_L1, "gameTime"_L1, "gate_price"_L1, "geodata"_L1, "grade"_L1,
    "greenStoneNeeded"_L1, "gstrider"_L1, "hallname"_L1, "hbstage"_L1, "heading"_L1, "heroname"_L1,
    "holyDef"_L1, "hours"_L1, "hp"_L1, "hpFunction"_L1, "hpGauge"_L1, "hp_period"_L1, "hp_recovery"_L1,
    "hp_regen"_L1, "hpmax"_L1, "hr"_L1, "hr2"_L1, "hwid"_L1, "id"_L1, "initial"_L1, "inst"_L1, "instCount"_L1,
    "instanceList"_L1, "int"_L1, "inv"_L1, "ip"_L1, "isMagicWeapon"_L1, "item"_L1, "itemId"_L1, "itemName"_L1,
    "itemSlot"_L1, "itemType"_L1, "item_period"_L1, "itemcount"_L1, "itemid"_L1, "items"_L1, "itemsField"_L1,
    "karma"_L1, "kill_count"_L1, "leader"_L1, "leaderName"_L1, "leadername"_L1, "lease"_L1, "level"_L1,
    "list"_L1, "listClassed"_L1, "listNonClassed"_L1, "listNonClassedTeam"_L1, "load"_L1, "loc"_L1,
    "loc2d"_L1, "loc3d"_L1, "location"_L1, "locations"_L1, "loos"_L1, "loss"_L1, "lvl"_L1, "mAtkSpd"_L1,
    "macAddress"_L1, "manaLeft"_L1, "marsha"_L1, "matk"_L1, "matkspd"_L1, "max"_L1, "maxZ"_L1,
    "max_players"_L1, "max_schemes"_L1, "maxcp"_L1, "maxhp"_L1, "maxload"_L1, "maxmp"_L1, "maxtrust"_L1,
    "maxx"_L1, "maxy"_L1, "maxz"_L1, "mdef"_L1, "member"_L1, "member_list"_L1, "memo_list"_L1, "men"_L1,
    "menu"_L1, "message"_L1, "min"_L1, "min2"_L1, "minBid"_L1, "minFestivalPartyMembers"_L1, "minZ"_L1,
    "mintrust"_L1, "minutes"_L1, "minx"_L1, "miny"_L1, "minz"_L1, "mp"_L1, "mpFunction"_L1, "mpGauge"_L1,
    "mpRewardAffectType"_L1, "mpRewardTicks"_L1, "mpRewardType"_L1, "mpRewardValue"_L1, "mp_period"_L1,
    "mp_recovery"_L1, "mp_regen"_L1, "mpmax"_L1, "msg"_L1, "msg1"_L1, "msg2"_L1, "multibox"_L1, "myBid"_L1,
    "myBidRemain"_L1, "name"_L1, "name1"_L1, "navigation"_L1, "nebulites"_L1, "next"_L1, "nextSiege"_L1,
    "next_siege"_L1, "next_tax_rate"_L1, "noblesse"_L1, "node1"_L1, "node2"_L1, "node3"_L1, "node4"_L1,
    "nodes"_L1, "notice_text"_L1, "npcId"_L1, "npc_name"_L1, "npcname"_L1, "num"_L1, "number"_L1, "objId"_L1,
    "objectId"_L1, "objid"_L1, "offlineTrade"_L1, "olympiad_cycle"_L1, "olympiad_opponent"_L1,
    "olympiad_period"_L1, "online"_L1, "onlineAll"_L1, "onlineGM"_L1, "onlinePlayers"_L1, "onlineReal"_L1,
    "opcodes"_L1, "opformat"_L1, "opponent"_L1, "options"_L1, "orbs"_L1, "ordinal"_L1, "os_name"_L1,
    "os_ver"_L1, "owner"_L1, "ownerClan"_L1, "ownerClanName"_L1, "ownerName"_L1, "owner_name"_L1,
    "pAtkSpd"_L1, "pages"_L1, "party"_L1, "path"_L1, "patk"_L1, "patkspd"_L1, "payDate"_L1, "pdef"_L1,
    "percent"_L1, "petition"_L1, "petitioner"_L1, "pkkills"_L1, "place1"_L1, "place10"_L1, "place2"_L1,
    "place3"_L1, "place4"_L1, "place5"_L1, "place6"_L1, "place7"_L1, "place8"_L1, "place9"_L1, "player"_L1,
    "player_name"_L1, "playercount"_L1, "playername"_L1, "players"_L1, "playersInside"_L1, "points"_L1,
    "position"_L1, "premium"_L1, "previous"_L1, "prize2"_L1, "prize3"_L1, "prize4"_L1, "prize5"_L1,
    "ptLeader"_L1, "punishedBy"_L1, "punishments"_L1, "pvpflag"_L1, "pvpkills"_L1, "questName"_L1,
    "quests"_L1, "race"_L1, "rank1"_L1, "rank10"_L1, "rank2"_L1, "rank3"_L1, "rank4"_L1, "rank5"_L1,
    "rank6"_L1, "rank7"_L1, "rank8"_L1, "rank9"_L1, "reason"_L1, "redStoneNeeded"_L1, "region_count"_L1,
    "region_id"_L1, "region_list"_L1, "region_name"_L1, "region_owning_clan"_L1,
    "region_owning_clan_alliance"_L1, "region_tax_rate"_L1, "removeBuff"_L1, "rent"_L1, "repeat"_L1,
    "reputation"_L1, "req_items"_L1, "resFunction"_L1, "residence_name"_L1, "resp"_L1, "respawn"_L1,
    "respawnTime"_L1, "result"_L1, "results"_L1, "route"_L1, "rspd"_L1, "runspeed"_L1, "schemename"_L1,
    "schemes"_L1, "searchResult"_L1, "second"_L1, "seed_income"_L1, "selected_friend_list"_L1,
    "send_bypass"_L1, "serverTime"_L1, "serverUpTime"_L1, "server_name"_L1, "siegableHalls"_L1, "skill"_L1,
    "skilllistframe"_L1, "skills"_L1, "skilltype"_L1, "slots"_L1, "sodstate"_L1, "sodtiatkill"_L1,
    "sodtime"_L1, "sp"_L1, "spawn"_L1, "spawnai"_L1, "spawnfile"_L1, "spawngroup"_L1, "spawnname"_L1,
    "spawntype"_L1, "speed"_L1, "ss_avarice"_L1, "ss_event"_L1, "ss_gnosis"_L1, "ss_strife"_L1, "stats"_L1,
    "statsTable"_L1, "status"_L1, "stoneColor"_L1, "stoneCount"_L1, "stoneItemId"_L1, "stoneValue"_L1,
    "str"_L1, "strict"_L1, "strider"_L1, "strider_level"_L1, "sub1"_L1, "sub2"_L1, "sub3"_L1, "supplylvl"_L1,
    "support"_L1, "support_period"_L1, "targetName"_L1, "targetObjId"_L1, "tax_income"_L1,
    "tax_income_reserved"_L1, "tax_limit"_L1, "tax_rate"_L1, "taxpercent"_L1, "team1name"_L1,
    "team1playercount"_L1, "team1points"_L1, "team2name"_L1, "team2playercount"_L1, "team2points"_L1,
    "tele"_L1, "tele_period"_L1, "tempCount"_L1, "templateId"_L1, "templateName"_L1, "territory"_L1,
    "text"_L1, "third"_L1, "ticket_price"_L1, "tie"_L1, "time"_L1, "title"_L1, "tmplid"_L1, "toss"_L1,
    "totalMem"_L1, "trapIndex"_L1, "trust"_L1, "type"_L1, "typesframe"_L1, "unlock"_L1, "use"_L1, "used"_L1,
    "usedMem"_L1, "val"_L1, "vgaDriverVersion"_L1, "vgaName"_L1, "waterDef"_L1, "weaponname"_L1, "win"_L1,
    "windDef"_L1, "windowsBuildNumber"_L1, "windowsMajorVersion"_L1, "windowsMinorVersion"_L1,
    "windowsPlatformId"_L1, "wit"_L1, "withdraw_amount"_L1, "wyvern_fee"_L1, "x"_L1, "xp"_L1, "xp_regen"_L1,
    "y"_L1, "z"_L1, "zones"_L1,
}; // clang-format on

inline bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}

inline bool isNameChar(QChar c)
{
    return isNameStart(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

} // namespace

bool hasServerPlaceholder(QStringView value)
{
    if (value.contains(u'%') || value.contains(u"<?"))
        return true;
    const qsizetype open = value.indexOf(u'{');
    return open >= 0 && value.indexOf(u'}', open) > open;
}

std::span<const QLatin1StringView> knownPlaceholders()
{
    return kKnown;
}

bool isKnownPlaceholder(QStringView name)
{
    const auto at =
        std::lower_bound(std::begin(kKnown), std::end(kKnown), name, [](QLatin1StringView a, QStringView b) {
            return QAnyStringView::compare(a, b) < 0;
        });
    return at != std::end(kKnown) && QAnyStringView::equal(*at, name);
}

QLatin1StringView placeholderMeant(QStringView name)
{
    if (isKnownPlaceholder(name))
        return {};
    return likelyMeant(name, kKnown);
}

PlaceholderAt nextPlaceholder(QStringView text, qsizetype from)
{
    for (qsizetype i = from; i + 2 < text.size(); ++i) {
        const QChar open = text[i];
        if (open != u'%' && open != u'{')
            continue;
        if (!isNameStart(text[i + 1]))
            continue;
        qsizetype end = i + 2;
        while (end < text.size() && isNameChar(text[end]))
            ++end;
        const QChar close = open == u'%' ? u'%' : u'}';
        if (end < text.size() && text[end] == close)
            return {i, text.sliced(i + 1, end - i - 1), open == u'{'};
    }
    return {};
}

} // namespace Dialect
