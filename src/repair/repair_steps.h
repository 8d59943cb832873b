// The ten steps of the basic-mode repair, one function each, in the order RepairExpression runs
// them. Every step reads only the text left by the step before and returns the text it leaves
// behind; the steps are exposed here so that tests can check each one on its own. Steps 3
// to 10 expect a text made of the characters that step 2 keeps. Each step makes a fixed number of
// passes over its text, so the whole repair is linear in the line's length.
#pragma once

#include <array>
#include <string_view>

#include "text/text.h"

namespace orlinde {

// All ten steps in order, without the quick check below: what RepairExpression returns.
Text RepairStepByStep(std::string_view line);

// Whether every step would leave the line exactly as it is: a well-formed expression of the
// kept characters, as most typed and pasted arithmetic already is. One pass, no copies.
bool IsAlreadyRepaired(std::string_view line);

// 1: full-width characters to ASCII, "×" and "÷" to "*" and "/", spaces removed.
Text Normalise(std::string_view line);
// 2: every character other than digits, ".", "+", "-", "*", "/", "^", "(" and ")" removed.
Text Filter(std::string_view working);
// 3: a leading point gets a "0" before it; one trailing point is removed.
Text EndPoints(std::string_view working);
// 4: in each number, every point after the first removed.
Text ExtraPoints(std::string_view working);
// 5: a point after an operator or a parenthesis becomes "0."; a point before a parenthesis,
// "+", "-", "*", "/" or the end of the text is removed.
Text LonePoints(std::string_view working);
// 6: a ")" before the first "(" becomes "("; the counts of "(" and ")" are balanced.
Text Parentheses(std::string_view working);
// 7: "0" before a leading operator and after a trailing one.
Text EndOperators(std::string_view working);
// 8: "0" between "(" and an operator.
Text OperatorAfterParenthesis(std::string_view working);
// 9: each run of adjacent operators becomes one operator, keeping a sign that follows it.
Text OperatorRuns(std::string_view working);
// 10: "*" between a digit or ")" and "(", and between ")" and a digit or "(".
Text ImpliedMultiplication(std::string_view working);

using RepairStep = Text (*)(std::string_view);

// Steps 2 to 10 in the order they run, after Normalise has made the first text from the line.
inline constexpr std::array<RepairStep, 9> kRepairStepsAfterNormalise = {
    Filter,
    EndPoints,
    ExtraPoints,
    LonePoints,
    Parentheses,
    EndOperators,
    OperatorAfterParenthesis,
    OperatorRuns,
    ImpliedMultiplication,
};

}  // namespace orlinde
