#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <memory>

class QWidget;
class RichEdit;

// The fiscal document manager window as the windows it drives see it: whether
// it is showing, which of its tabs are visible, and its progress log. The
// manager belongs to the electronic fiscal documents; until it is built,
// F_eDoc stays empty and the boleto road and the trip-monitoring window take
// the branches of a run without it. Tests put an object of their own there.
class TF_eDoc
{
public:
    virtual ~TF_eDoc() = default;

    virtual bool Showing() const = 0;
    virtual bool TabSheetNFeVisivel() const = 0;
    virtual bool TabSheetNFSeVisivel() const = 0;
    // Appends the text to the progress log in the colour (a TColor,
    // 0x00BBGGRR; bold when not 0).
    virtual void exibirLog(const QString &texto, int cor) = 0;
    // The progress log itself, for a service that writes its own lines into
    // it (none where the manager has no log).
    virtual RichEdit *logProgresso() { return nullptr; }

    // The window that opened the manager ("Ex_F_Nota_Entrada_Novo": the
    // purchase-invoice list).
    QString vIdentificador;
    // Shows the manager modally on one electronic document.
    virtual int gerenciarNFe(double id_nota_fiscal) = 0;
};

// The manager's global instance; nullptr while none exists.
extern TF_eDoc *F_eDoc;

// The electronic correction letters of one document: gerenciarCCE refuses a
// document that is not authorised (its own message, then Abort), otherwise
// shows the window modally and returns in qtdeCCe the document's number of
// correction letters.
class TF_CartaCorrecaoEletronica
{
public:
    virtual ~TF_CartaCorrecaoEletronica() = default;
    virtual void gerenciarCCE(double id_nota_fiscal, int &qtdeCCe) = 0;
};

// The events of one electronic document.
class TF_Consultar_Eventos_NFe
{
public:
    virtual ~TF_Consultar_Eventos_NFe() = default;
    virtual void ConsultaEventosNFe(double id_nota_fiscal) = 0;
};

// The electronic fiscal documents register how each window is made (empty:
// none). Without a registration the Cria... routine gives null and the
// caller tells the user the window is not available in this installation.
using FabricaGerenciadorEDoc = std::function<std::unique_ptr<TF_eDoc>(QWidget *Owner)>;
using FabricaCartaCorrecao = std::function<std::unique_ptr<TF_CartaCorrecaoEletronica>(QWidget *Owner)>;
using FabricaEventosNFe = std::function<std::unique_ptr<TF_Consultar_Eventos_NFe>(QWidget *Owner)>;
void RegistraGerenciadorEDoc(FabricaGerenciadorEDoc Fabrica);
void RegistraCartaCorrecao(FabricaCartaCorrecao Fabrica);
void RegistraEventosNFe(FabricaEventosNFe Fabrica);
std::unique_ptr<TF_eDoc> CriaGerenciadorEDoc(QWidget *Owner);
std::unique_ptr<TF_CartaCorrecaoEletronica> CriaCartaCorrecao(QWidget *Owner);
std::unique_ptr<TF_Consultar_Eventos_NFe> CriaEventosNFe(QWidget *Owner);

// The colour the boleto road writes its warnings in.
inline constexpr int clRed = 0x0000FF;

// A colour as the manager's log takes it (0x00BBGGRR), and back.
inline int TColorDe(const QColor &cor)
{
    return cor.red() | (cor.green() << 8) | (cor.blue() << 16);
}
inline QColor CorDoTColor(int cor)
{
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}
