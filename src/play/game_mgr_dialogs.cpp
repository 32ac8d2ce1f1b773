// The level's dialogs: which box the level opened last, and closing it when the level ends.
#include "play/game_mgr.h"
#include "ui/dialog_message.h"

void GameMgr::NoteLevelDialog(bool pays) {
    levelDialog_ = DialogMessage::Instance()->openingId();
    levelDialogPays_ = pays;
}

void GameMgr::CloseLevelDialogs() {
    if (!DialogMessage::HasInstance()) return;
    DialogMessage* dialog = DialogMessage::Instance();
    if (!dialog->isOpen() || dialog->openingId() != levelDialog_) return;
    if (levelDialogPays_) {
        dialog->OnPressOkButton();
    } else {
        dialog->Withdraw();
    }
}
