#pragma once
// The resource picker: lists the images or the symbols that the resource files in the program
// folder offer, grouped by file, with a preview. A chosen image opens as a new page (or a
// picture file through "Från fil"); a chosen symbol becomes the current one.
#include "drawtool/shell/IResourceHost.h"
#include "platform/Bitmap.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv {
class ResourceLibrary;
}

enum class TResourceMode { Images, Symbols };

// One entry of the tree: an image or a symbol of a resource file.
struct AImage {
    QString DllName;
    qv::ResourceLibrary* Library = nullptr; // owned by the picker
    int Index = 0;                          // resource identifier, from 1
    QString Alias;
    int ResType = 0; // the file's image kind
};

class TfrmResources : public QDialog {
    Q_OBJECT
public:
    // Loads the resource files and builds the tree; the files stay loaded while the picker
    // lives.
    TfrmResources(IResourceHost& host, TResourceMode mode, QWidget* parent = nullptr);
    ~TfrmResources() override;

    // Expands the remembered group and places the form; Execute() does this and runs the picker
    // modally, returning Accepted when an image was opened or a symbol chosen.
    void Prepare();
    int Execute();

    TResourceMode Mode() const { return mode_; }
    // The entry of the selected node; null for a group or no selection.
    const AImage* SelectedImage() const;

    // "&OK" and a double click.
    void btnOKClick();
    // "&Från fil".
    void btnFromFileClick();

    // Asks for a picture file; an empty text when the user cancels. Tests replace it.
    std::function<QString(QWidget*)> ChoosePictureFile;

    QTreeWidget* tvResource = nullptr;
    QLabel* lblPreview = nullptr;
    QFrame* frmPreview = nullptr;
    QLabel* imgPreview = nullptr;
    QFrame* frmPreviewSymbol = nullptr;
    QLabel* imgPreviewSymbol = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnFromFile = nullptr;

    // The pictures last shown in the previews (null until one loaded).
    QImage PreviewImage() const { return previewImage_; }
    qv::Bitmap PreviewSymbol() const { return previewSymbol_; }

    static constexpr int PreviewSide = 113;
    static constexpr int SymbolPreviewSide = 33;

private:
    void buildControls();
    void loadResourceFiles();
    void buildTree();
    void tvResourceChange();
    bool loadJpeg(const AImage& image);
    bool loadSymbol(const AImage& image);
    bool applyImage(const AImage& image);
    bool applySymbol(const AImage& image);
    void addFromFileLayer(TPainSheetModel& sheet) const;
    QString& rememberedGroup();
    void placeForm();

    IResourceHost& host_;
    TResourceMode mode_;
    std::vector<std::unique_ptr<qv::ResourceLibrary>> libraries_;
    std::vector<AImage> images_;
    QImage previewImage_;
    qv::Bitmap previewSymbol_;
};
