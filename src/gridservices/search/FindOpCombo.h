#pragma once

class QComboBox;
class HCCombo;

// Fills an operator box with the four search operators, in this order:
// "*s*: 검색어를 포함", "s* : 검색어로 시작", "*s : 검색어로 끝남",
// "=  : 검색어와 일치"; selects index when the box has such an item (none
// otherwise) and makes the opened list 2500 x 2000 twips.
void FillFindOpCombo(QComboBox* cmb, int index);
void FillFindOpCombo(HCCombo* cmb, int index);
