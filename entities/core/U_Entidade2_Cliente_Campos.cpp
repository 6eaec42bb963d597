/*
 * Builds the controls for the customer row's plain columns in a single constructor and places each
 * on its tab. Every control receives its column name when it is created, and no event handler is
 * attached here. Single fields go through the Construtores helpers, controls that share a row are
 * created first and then joined by Linha, and runs of check boxes are described as a table that
 * marca walks. CriaCamposCliente is the way in for the window.
 */
#include "entities/core/U_Entidade2_Cliente_Campos.h"

#include "entities/core/PartesCliente.h"

#include "foundation/forms/Construtores.h"

namespace {

// The freight modalities of the electronic invoice, by their code.
const QStringList ModalidadesFrete{QStringLiteral("0 - Por conta do Remetente (CIF)"),
                                   QStringLiteral("1 - Por conta do Destinatário (FOB)"),
                                   QStringLiteral("2 - Por conta de Terceiros"),
                                   QStringLiteral("3 - Transporte Próprio por conta do Remetente"),
                                   QStringLiteral("4 - Transporte Próprio por conta do Destinatário"),
                                   QStringLiteral("9 - Sem Ocorrência de Transporte")};
// Matched to ModalidadesFrete by position, so both lists must keep the same length and order.
// Position and code are not the same thing: the sixth entry, index 5, has the code 9.
const QStringList CodigosModalidadeFrete{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                         QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("9")};

// The notes column's width.
constexpr int TamanhoObservacao = 2000;

} // namespace

// A check box of the part: its member, name, caption and column.
struct CaixaCampo {
    // A pointer to member, because the box does not exist yet when the table is written; marca
    // creates it and assigns it through this.
    DBCheckBox *CamposCliente::*Membro;
    const char *Nome;
    // May hold accents and is read as UTF-8, whereas the name and the column are read as Latin-1
    // and should stay plain ASCII.
    const char *Legenda;
    const char *Coluna;
};

// The pointer is not kept here; the part is handed its window through the ParteCliente
// constructor.
void CriaCamposCliente(TF_Entidade2_Cliente &Janela)
{
    new CamposCliente(Janela);
}

CamposCliente::CamposCliente(TF_Entidade2_Cliente &Janela) : ParteCliente(Janela)
{
    using namespace Construtores;
    setObjectName(QStringLiteral("CamposCliente"));

    Panel *bloqueio = Grupo(Janela.Aba(AbaCliente::DadosPessoais), QStringLiteral("Bloqueio e cobrança"));
    DBCkbBloqueioAutomatico = Caixa(bloqueio, QStringLiteral("DBCkbBloqueioAutomatico"), QStringLiteral("Bloqueio Automático"),
                                    QStringLiteral("BLOQUEIO_AUTOMATICO"));
    // Created without a row of its own, since it shares one with the check box and the label in
    // the Linha below.
    DBEQuantidadeDiasBloqueio = new DBEdit(bloqueio, QStringLiteral("DBEQuantidadeDiasBloqueio"), nullptr,
                                           QStringLiteral("QUANTIDADE_DIAS_BLOQUEIO"));
    bloqueio->AddRow(Linha(bloqueio, {DBCkbBloqueioAutomatico,
                                      new Label(bloqueio, QStringLiteral("lbDiasBloqueio"), QStringLiteral("Dias Bloqueio")),
                                      DBEQuantidadeDiasBloqueio}));
    // Campo takes the caption as well, so this field needs no separate AddRow.
    DBEPercentualMoraDiaria = Campo(bloqueio, QStringLiteral("DBEPercentualMoraDiaria"), QStringLiteral("Percentual Mora Diária"),
                                    QStringLiteral("PERCENTUAL_MORA_DIARIA"));

    Panel *nota = Grupo(Janela.Aba(AbaCliente::Preferencias), QStringLiteral("Nota fiscal e pagamento"));
    DBEEspeciePagamento = new DBEdit(nota, QStringLiteral("DBEEspeciePagamento"), nullptr, QStringLiteral("ESPECIE_PAGAMENTO"));
    DBETipoTroca = new DBEdit(nota, QStringLiteral("DBETipoTroca"), nullptr, QStringLiteral("TIPO_TROCA"));
    // Both are two-character codes held in capitals: typing "ab" gives "AB", and a third character
    // is not taken.
    for (DBEdit *e : {DBEEspeciePagamento, DBETipoTroca}) {
        e->SetCharCase(EditCharCase::UpperCase);
        e->setMaxLength(2);
    }
    nota->AddRow(QStringLiteral("Espécie Pagamento"),
                 Linha(nota, {DBEEspeciePagamento, new Label(nota, QStringLiteral("lbTipoTroca"), QStringLiteral("Tipo Troca")),
                              DBETipoTroca}));
    // The splitting controls are created one by one and then laid side by side, so that the item
    // count stands next to the box it belongs to.
    DBCkbQuebraNotaItens = Caixa(nota, QStringLiteral("DBCkbQuebraNotaItens"), QStringLiteral("Quebra Nota por Itens"),
                                 QStringLiteral("QUEBRA_NOTA_ITENS"));
    DBETotalItensQuebra = new DBEdit(nota, QStringLiteral("DBETotalItensQuebra"), nullptr, QStringLiteral("TOTAL_ITENS_QUEBRA"));
    DBCkbQuebraNotaLinha = Caixa(nota, QStringLiteral("DBCkbQuebraNotaLinha"), QStringLiteral("Quebra Nota por Linha"),
                                 QStringLiteral("QUEBRA_NOTA_LINHA"));
    nota->AddRow(Linha(nota, {DBCkbQuebraNotaItens,
                              new Label(nota, QStringLiteral("lbTotalItensQuebra"), QStringLiteral("Total Itens Quebra")),
                              DBETotalItensQuebra, DBCkbQuebraNotaLinha}));
    // Each entry names the member that receives the box, then its object name, caption and column.
    // A wrong member still compiles, as they are all DBCheckBox pointers, so the member and the
    // name should be compared when adding one.
    marca(nota, {{&CamposCliente::DBCkbDescontoEspecial, "DBCkbDescontoEspecial", "Permitir Desconto Especial",
                  "PERMITIR_DESCONTO_ESPECIAL"},
                 {&CamposCliente::DBCkbExigePedidoCompraXML, "DBCkbExigePedidoCompraXML",
                  "Exige Informação do Pedido de Compra no XML", "EXIGE_INF_PEDIDO_COMPRA_XML"},
                 {&CamposCliente::DBCkbExpedirVencido, "DBCkbExpedirVencido", "Permite Expedir Produto Vencido",
                  "PERMITE_EXPEDIR_PROD_VENCIDO"},
                 {&CamposCliente::DBCkbPesoPadraoDanfe, "DBCkbPesoPadraoDanfe", "Imprimir Peso Padrão na DANFE",
                  "IMPRIMIR_PESO_PADRAO_DANFE"},
                 {&CamposCliente::DBCkbParametroExportacao, "DBCkbParametroExportacao",
                  "Exportar Títulos na Moeda dos Parâmetros de Exportação", "UTILIZA_PARAMETRO_EXPORTACAO"}});
    DBEModeloRotulo = Campo(nota, QStringLiteral("DBEModeloRotulo"), QStringLiteral("Modelo Rótulo"),
                            QStringLiteral("SEQUENCIAL_MODELO_ROTULO"));
    DBELimiteDataProducao = Campo(nota, QStringLiteral("DBELimiteDataProducao"), QStringLiteral("Dias Máximo Produção Aceito"),
                                  QStringLiteral("LIMITE_DATA_PRODUCAO"));

    // The freight page is asked for by its name from the preferences pages, not through Aba as the
    // tabs are.
    TabSheet *frete = Janela.PaginaPreferencias(QStringLiteral("tsFrete"));
    DBCkbCobrarFreteVenda = Marca(frete, QStringLiteral("DBCkbCobrarFreteVenda"), QStringLiteral("Cobrar Frete Venda"),
                                  QStringLiteral("COBRAR_FRETE_VENDA"));
    // Shows the texts of ModalidadesFrete and keeps the code in the same position: choosing "9 -
    // Sem Ocorrência de Transporte" puts 9 in the column.
    cbModalidadeFrete = new DBComboBox(frete, QStringLiteral("cbModalidadeFrete"), ModalidadesFrete, nullptr,
                                       QStringLiteral("CODIGO_MODALIDADE_FRETE"), CodigosModalidadeFrete);
    frete->AddRow(QStringLiteral("Modalidade Frete"), cbModalidadeFrete);

    // These switches share the Suframa tab and get a titled group there to set them apart.
    Panel *tributos = Grupo(Janela.Aba(AbaCliente::Suframa), QStringLiteral("Tributação"));
    marca(tributos, {{&CamposCliente::DBCkbRegimeRICMS, "DBCkbRegimeRICMS", "Regime RICMS Decreto 49.113",
                      "REGIME_RICMS_DECRETO_49113"},
                     {&CamposCliente::DBCkbIsentaPEPS, "DBCkbIsentaPEPS", "Isenta PEPS", "ISENTA_PEPS"},
                     {&CamposCliente::DBCkbIsentoST, "DBCkbIsentoST", "Isento Substituição Tributária",
                      "ISENTO_SUBSTITUICAO_TRIBUTARIA"},
                     {&CamposCliente::DBCkbLiminarICMSBasePIS, "DBCkbLiminarICMSBasePIS",
                      "Possui liminar sobre \"Exclusão do ICMS e FECP da base de cálculo de PIS/COFINS\"",
                      "LIMINAR_EXCLUIR_ICMS_BASE_PIS"}});

    // Campo with a DBMemo gives the multi-line notes the same caption and binding as a one-line
    // field.
    dbmObservacao = Campo<DBMemo>(Janela.Aba(AbaCliente::Observacoes), QStringLiteral("dbmObservacao"), QStringLiteral("Observações"),
                                  QStringLiteral("OBSERVACAO"));
    // Limiting the text in the control stops the user at 2000 characters while typing, before a
    // longer note could reach the database.
    LimitaTexto(dbmObservacao, TamanhoObservacao);
}

// The list exists only for the duration of the call, so nothing here may keep a reference to an
// entry. An empty list adds nothing.
void CamposCliente::marca(Panel *Pai, std::initializer_list<CaixaCampo> Caixas)
{
    // Assigning through the member pointer fills the part's public field, so other code finds the
    // box as if it had been created by hand.
    for (const CaixaCampo &c : Caixas)
        this->*c.Membro = Construtores::Marca(Pai, QLatin1String(c.Nome), QString::fromUtf8(c.Legenda), QLatin1String(c.Coluna));
}
