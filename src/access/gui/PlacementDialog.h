#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QSpinBox;
class TextTable;

// Asks where the placement of the selected rows starts and whether BOOLEANs share bytes.
class PlacementDialog : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        int from = 0;
        bool packBooleans = false;
    };
    PlacementDialog(const TextTable& texts, const Choice& last, QWidget* parent);

    // The engineer's choice, or nothing when the dialog was cancelled.
    static std::optional<Choice> ask(const TextTable& texts, const Choice& last, QWidget* parent);

private:
    QSpinBox* m_from;
    QCheckBox* m_pack;
};
