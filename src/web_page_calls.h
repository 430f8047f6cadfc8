#pragma once
// The calls the page makes into the program (see web_page_calls.cpp).

// Puts them on the page's Module; once, before the game starts.
void offerPageCalls();
