#pragma once
// A registration: the objects one clinician drew at one visit share its PainID. Records are
// shared between the image pages and the registration window and live for the whole run.
#include <QString>

struct TLayer {
    int PainID = 0;
    QString Date;
    QString Comment;
    // Not stored in the document; every registration starts visible.
    bool Visible = true;
    bool Sign = false;
    QString VGName;
    QString VGInit;
};
