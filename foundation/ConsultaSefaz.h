#pragma once

// The taxpayer-registry query window (TF_SEFAZ), as the windows that ask the
// state registry for a firm's registration see it. The window itself belongs
// to the electronic fiscal documents, which register how to make one; an
// installation without them has none, and CriaJanelaSEFAZ gives null.
//
//     std::unique_ptr<TF_SEFAZ> sefaz = CriaJanelaSEFAZ(nullptr);
//     if (sefaz && sefaz->ConsultaCNPJ(cnpj, uf, empresa) == SEFAZ_ATIVO) ...
//         sefaz->XMLCadastro.IE ...

#include <QString>

#include <functional>
#include <memory>

class QWidget;

// The last answer of the registry.
struct TXMLCadastro {
    QString XML;
    QString SituacaoRetorno;
    QString MotivoRetorno;
    QString SituacaoCadastro; // "1": registration active
    QString Nome;
    QString Fantasia;
    QString CNPJ;             // cleared by a caller to forget the answer
    QString IE;
    QString Endereco;
    QString Numero;
    QString Bairro;
    QString Cidade;
    QString CEP;
    QString UF;
    QString RegimeApuracao;
    QString CNAE;
};

// Results of ConsultaCNPJ and ConsultaNovoCNPJ.
inline constexpr int SEFAZ_ATIVO = 0;            // registration found and active (or postal code found)
inline constexpr int SEFAZ_INATIVO = 1;          // found, not active
inline constexpr int SEFAZ_CEP_NAO_ENCONTRADO = 3;
inline constexpr int SEFAZ_FALHA_CEP = 9;        // the postal-code service failed

class TF_SEFAZ
{
public:
    virtual ~TF_SEFAZ() = default;

    // Kept until a caller clears XMLCadastro.CNPJ.
    TXMLCadastro XMLCadastro;

    // Asks the registry without a window; fills XMLCadastro. 0 found and
    // active, 1 found and not active, anything else no data. CodigoEmpresa
    // is not used.
    virtual int ConsultaCNPJ(const QString &CNPJ, const QString &UF, double CodigoEmpresa) = 0;
    // Shows the window with the CNPJ preset (the user picks the state and
    // queries), then checks the answer's postal code: 0 postal code found (or
    // no check), 1 not active, 3 postal code not found, 9 postal-code service
    // failure, 2 or -1 no data. CodigoEmpresa is not used.
    virtual int ConsultaNovoCNPJ(const QString &CNPJ, double CodigoEmpresa) = 0;
};

using FabricaJanelaSEFAZ = std::function<std::unique_ptr<TF_SEFAZ>(QWidget *Owner)>;

// Registers how the registry window is made (empty: none, the query is not available).
void RegistraJanelaSEFAZ(FabricaJanelaSEFAZ Fabrica);
// A new registry window, or null when this installation has none.
std::unique_ptr<TF_SEFAZ> CriaJanelaSEFAZ(QWidget *Owner);
