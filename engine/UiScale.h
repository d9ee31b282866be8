#pragma once
// The interface sizes and the rule that picks one from the screen at the first start.

// The size letter for a work area of the given size: the first row of the table whose two tests
// hold; the rule never picks 's'.
char SizeLetterForWorkArea(int workWidth, int workHeight);

// The size letter for the primary screen's work area, 'n' when it cannot be read.
char SizeLetterForScreen();
