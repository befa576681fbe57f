/*
 * Builds the table that pairs each suffix with its power of 1000 and picks the one to use.
 * ActiveTable prefers the table of the living manager once Initialize has filled it, and otherwise
 * falls back to a default table built on first use.
 */
#include "economy/CurrencyManager.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hf::game {

void CurrencyManager::Awake() {
    if (!ClaimInstance()) return;
}

void CurrencyManager::OnDestroy() {
    ReleaseInstance();
}

void CurrencyManager::Initialize() {
    if (!currencyMap.empty()) return;
    currencyMap = BuildTable(stringCurrencyValues, counter);
    // Moves past the exponents just used: fourteen suffixes take the counter from 0 to 14.
    counter += static_cast<int>(stringCurrencyValues.size());
}

std::vector<std::string> CurrencyManager::DefaultSuffixes() {
    return {"", "K", "M", "B", "T", "Qa", "Qi", "Sx", "Sp", "Oc", "No", "Dc", "Ud", "Dd"};
}

CurrencyTable CurrencyManager::BuildTable(const std::vector<std::string>& suffixes,
                                          int firstCounter) {
    CurrencyTable table;
    table.reserve(suffixes.size());
    int k = firstCounter;
    for (const std::string& s : suffixes) {
        // Each step is three decimal digits: with a first counter of 0, "K" has k = 1 and gets
        // 10^3, and "M" has k = 2 and gets 10^6.
        table.emplace_back(s, powf(10.0f, static_cast<float>(3 * k)));
        ++k;
    }
    return table;
}

const CurrencyTable& CurrencyManager::DefaultTable() {
    static const CurrencyTable table = BuildTable(DefaultSuffixes(), 0);
    return table;
}

const CurrencyTable& CurrencyManager::ActiveTable() {
    if (instance && !instance->currencyMap.empty()) return instance->currencyMap;
    return DefaultTable();
}

}  // namespace hf::game
