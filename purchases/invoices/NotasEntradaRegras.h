#pragma once

// The rules of the purchase-invoice windows that need no window: the colour
// of a listed invoice, the colour names the situation boxes receive, the
// freight-modality codes, the audit text of a number change, and which tabs
// and panels the record window shows for a category and an origin.

#include <QChar>
#include <QColor>
#include <QDate>
#include <QString>

#include <optional>

// The installation's country whose value-added tax is IVA (number mask,
// "IVA" captions, letterhead fields).
inline constexpr int PaisIVA = 5860;

// The colour of a listed invoice's text: the closed box's for 'F' or a
// written-off divergence, the cancelled box's for 'C', the denied box's for
// 'R', the grid's own for any other.
enum class CorDaNota { Fechada, Cancelada, Denegada, Normal };
CorDaNota CorDaSituacao(const QString &Situacao, bool DivergenciaBaixada);

// A colour by the name the database gives ("clRed", "clWindowText" ...);
// an unknown name gives the window text's colour.
QColor CorPeloNome(const QString &Nome);

// The stored freight type of a freight-modality code: 'C' for 0, 'F' for 1,
// the code as text otherwise.
QString TipoFreteDoCodigo(int Codigo);
// Every modality code is offered when the XML version's first character,
// read as a number, is above 3; otherwise only 0, 1, 2, 3, 4 and 9.
bool TodasModalidadesFrete(const QString &VersaoXml);

// The audit text of a save that changed the invoice number; none when the
// number did not change.
std::optional<QString> TextoAuditoriaNumero(qint64 Antigo, qint64 Novo, const QString &Usuario, const QDate &Data);

// How an item's NCM is checked: one beginning with "99" is accepted without
// look-up, an empty one is refused, any other is looked up as typed.
enum class ConsultaNcm { Aceito, Recusado, Consultar };
ConsultaNcm ClassificaNcm(const QString &Ncm);
inline const char *const NcmDesconhecido =
    "NCM desconhecido! Favor informar um NCM que já esteja no cadastro de Classificação Fiscal!";

// The document models of an electric-energy bill ("06", "28", "29"): the
// energy panel shows for them.
bool ModeloEnergiaEletrica(const QString &Codigo);
// Whether an energy bill takes the company parameter's connection type (or
// voltage group): the invoice has none (0 or null) and the parameter's is
// above 0; otherwise the invoice's stays.
bool PadraoEnergia(std::optional<int> DaNota, int DoParametro);

// The category's flags as MostraFolders reads them (1 = set).
struct FlagsCategoria {
    int Servicos = 0, Frete = 0, Estoque = 0, LivroFiscal = 0, ContaDebito = 0, ObjetoCustoItem = 0, Devolucao = 0,
        ImprimeNotaDevolucao = 0, Registro88 = 0, Importacao = 0, NotaComplemento = 0;
};

// The invoice as the tab rules read it.
struct ContextoAbas {
    QChar Origem;                    // 'M', 'D', 'R', 'F', 'E', 'A'
    bool DevolucaoCliente = false;   // DESC_ORIGEM "DEVOLUCAO"
    bool Automatica = false;         // livestock species items
    bool UtilizaObjetoCustoEntrada = false; // configuration Utiliza_Objeto_Custo_Entrada = 1
    std::optional<FlagsCategoria> Categoria; // none: the category does not exist
};

// What the record window shows: the item tabs, the taxes tab and its
// groups, the complement group and its panels, and the sender's kind.
struct AbasNota {
    bool TabSheet2 = false, TabSheet3 = false, TabSheet4 = false, TabSheet7 = false, TabSheet8 = false,
         TabSheet10 = false;
    bool GroupBox2 = false, PnlComplemento = false, PnlTransportadora = false;
    // Inside the transport panel: the carrier, plate and plate-state boxes;
    // the transport modality (label, box, button, description); whether the
    // panel is editable.
    bool Transportadora = false, ModalidadeTransporte = false, TransporteEditavel = false;
    bool OrdemCompraGado = false;     // the livestock purchase-order box of the complement
    bool LimpaTransporte = false;     // the transport fields are cleared (edit or insert state)
    bool GrIcmsIpi = false, GrIcmsIpiAlto = false, GrOutrosImpostos = false;
    bool PnlEmpenhoOculto = false;    // the cost object goes on the items
    bool Cliente = false;             // the sender is a customer (else a supplier)
    bool AbasDaCategoria = false;     // the category rules ran (a category row exists)
};

// The item tabs by origin (the record window's show) followed by the
// category's rules (MostraFolders).
AbasNota DecideAbas(const ContextoAbas &Contexto);
