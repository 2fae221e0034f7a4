#include "bypasscommands.h"
#include "spelling.h"

namespace Dialect {

using namespace Qt::StringLiterals;

namespace {

// Command words of the bypass handlers of L2J-based servers and aCis, and of
// the NPCs of their datapacks, in the spelling the pages use.
// clang-format off
constexpr QLatin1StringView kCommandWords[] = {
    // Handlers every NPC and page may use
    "Quest"_L1, "Chat"_L1, "Link"_L1, "multisell"_L1, "exc_multisell"_L1, "questlist"_L1, "player_help"_L1,
    "talk_select"_L1, "voice"_L1, "NpcViewMod"_L1, "menu_select"_L1, "manor_menu_select"_L1, "arenalist"_L1,
    "arenachange"_L1, "watchmatch"_L1, "observe"_L1, "observeSiege"_L1, "observeOracle"_L1, "Augment"_L1,
    "ReleaseAttribute"_L1, "ItemAuction"_L1, "TerritoryStatus"_L1, "ReceivePremium"_L1, "RentPet"_L1,
    "GiveBlessing"_L1, "SupportMagic"_L1, "SupportMagicServitor"_L1, "event_participate"_L1,
    "event_unregister"_L1,
    // Shops, warehouses and freight
    "Buy"_L1, "Sell"_L1, "Wear"_L1, "BuyShadowItem"_L1, "DepositP"_L1, "WithdrawP"_L1, "WithdrawSortedP"_L1,
    "DepositC"_L1, "WithdrawC"_L1, "WithdrawSortedC"_L1, "package_deposit"_L1, "package_withdraw"_L1,
    "exchange"_L1, "sale"_L1, "selectedItems"_L1,
    // Skills and classes
    "SkillList"_L1, "FishSkillList"_L1, "EnchantSkillList"_L1, "learn_skills"_L1, "learn_clan_skills"_L1,
    "Subclass"_L1, "become_noble"_L1, "RemoveDeathPenalty"_L1,
    // Teleporters, doors and gates
    "goto"_L1, "teleport"_L1, "tele"_L1, "open_doors"_L1, "close_doors"_L1, "operate_door"_L1, "open_gate"_L1,
    "door"_L1, "exit"_L1, "location"_L1,
    // Games, events, olympiad, seven signs, the rift
    "Loto"_L1, "BuyTicket"_L1, "ShowOdds"_L1, "Olympiad"_L1, "OlympiadDesc"_L1, "OlympiadNoble"_L1,
    "OlyBuff"_L1, "SevenSigns"_L1, "SevenSignsDesc"_L1, "Festival"_L1, "FestivalDesc"_L1, "EnterRift"_L1,
    "ChangeRiftRoom"_L1, "ExitRift"_L1, "necro"_L1, "cata"_L1, "blood"_L1, "TryEnter"_L1, "TryRegister"_L1,
    "Register"_L1, "ShowInfo"_L1, "rewards"_L1,
    // Castles, forts, clan halls, auctions, clans
    "manage"_L1, "manage_vault"_L1, "functions"_L1, "support"_L1, "support_back"_L1, "Buff"_L1, "list_back"_L1,
    "banish_foreigner"_L1, "receive_report"_L1, "supply"_L1, "supplylvl"_L1, "evolve"_L1, "restore"_L1,
    "board"_L1, "list"_L1, "auction"_L1, "bid"_L1, "rebid"_L1, "bidlist"_L1, "cancelBid"_L1, "doCancelBid"_L1,
    "cancelAuction"_L1, "doCancelAuction"_L1, "confirmAuction"_L1, "Cancel"_L1, "create_clan"_L1,
    "create_academy"_L1, "create_royal"_L1, "create_knight"_L1, "create_ally"_L1, "dissolve_clan"_L1,
    "dissolve_ally"_L1, "recover_clan"_L1, "increase_clan_level"_L1, "rename_pledge"_L1,
    "assign_subpl_leader"_L1, "change_clan_leader"_L1, "cancel_clan_leader_change"_L1, "expel"_L1,
}; // clang-format on

// Families of commands that servers read by their beginning; their words are
// the servers' own, and many.
constexpr QLatin1StringView kCommandFamilies[] = {
    "admin_"_L1, "_bbs"_L1,      "bbs"_L1,   "_mail"_L1,  "_friend"_L1,   "_match"_L1,
    "_diary"_L1, "_olympiad"_L1, "item_"_L1, "pccafe"_L1, "come_here"_L1,
};

constexpr QLatin1StringView kNpcPrefix = "npc_%objectId%"_L1;

// The word at the beginning of text: up to a blank, or to the "?" of the
// menu commands' arguments.
QStringView firstWord(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && !text[end].isSpace() && text[end] != u'?')
        ++end;
    return text.first(end);
}

BypassCommandProblem misspelt(QStringView word, qsizetype at)
{
    BypassCommandProblem problem;
    problem.meant = likelyMeant(word, kCommandWords);
    if (!problem.meant.isEmpty()) {
        problem.kind = BypassCommandProblem::Kind::Misspelt;
        problem.at = at;
        problem.written = word.toString();
    }
    return problem;
}

} // namespace

std::span<const QLatin1StringView> bypassCommandWords()
{
    return kCommandWords;
}

BypassCommandProblem checkBypassCommand(QStringView command)
{
    BypassCommandProblem problem;
    if (command.startsWith("bypass"_L1, Qt::CaseInsensitive) &&
        (command.size() == 6 || command[6].isSpace() || command[6] == u'_')) {
        problem.kind = BypassCommandProblem::Kind::KeywordTwice;
        problem.written = firstWord(command).toString();
        return problem;
    }
    if (command.startsWith(kNpcPrefix, Qt::CaseInsensitive)) {
        const QStringView rest = command.sliced(kNpcPrefix.size());
        if (!rest.startsWith(u'_') || rest.size() < 2 || rest[1].isSpace()) {
            problem.kind = BypassCommandProblem::Kind::NpcPrefix;
            problem.at = kNpcPrefix.size();
            problem.written = firstWord(command).toString();
            return problem;
        }
        return misspelt(firstWord(rest.sliced(1)), kNpcPrefix.size() + 1);
    }
    for (const QLatin1StringView family : kCommandFamilies) {
        if (command.startsWith(family, Qt::CaseInsensitive))
            return problem;
    }
    return misspelt(firstWord(command), 0);
}

} // namespace Dialect
