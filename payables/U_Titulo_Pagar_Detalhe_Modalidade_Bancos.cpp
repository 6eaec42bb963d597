// The modality window's controls of the banks with layout rules beyond Banco
// do Brasil and Santander (Bradesco CNAB 240, Itaú, Banco Real, Unibanco,
// Citibank): their choices on the inner pages, the posting lists' handlers,
// and the PIX key editors.
#include "payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include "foundation/U_KAVRO.h"
#include "foundation/forms/Construtores.h"
#include "foundation/forms/U_Controles.h"
#include "payables/ChavePix.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "platform/db/Query.h"
#include "platform/types/Exception.h"
#include "platform/ui/Application.h"
#include "platform/ui/Dialogs.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace Construtores;

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

using Itens = std::vector<std::pair<const char *, const char *>>; // caption, stored value

// The second text of each pair is what the column stores, and it is not the position in the list:
// "Outros" is 13 and the next entry is 16. Changing a code would leave rows already stored with
// the old one matching no choice. The PIX pages of banks 237 and 637 use this list too.
const Itens ServicosBradesco{{" Crédito em Conta", "01"},
                             {"Pagamento de Aluguel/Condomínio", "02"},
                             {"Pagamento de Duplicata/Títulos", "03"},
                             {"Pagamento de Dividendos", "04"},
                             {"Pagamento de Mensalidade Escolar", "05"},
                             {"Pagamento de Salários", "06"},
                             {"Pagamento a Fornecedores", "07"},
                             {"Operações de Câmbios/Fundos/Bolsa de Valores", "08"},
                             {"Repasse de Arrecadação/Pagamento de Tributos", "09"},
                             {"Transferência Internacional em Real", "10"},
                             {"DOC para Poupança", "11"},
                             {"DOC para Depósito Judicial", "12"},
                             {"Outros", "13"},
                             {"Pagamento de bolsa auxílio", "16"},
                             {"Remuneração à cooperado", "17"},
                             {"Pagamento de honorários", "18"},
                             {"Pagamento de prebenda (Remuneração a padres e sacerdotes)", "19"}};
// Serves both the first page of bank 341 and its PIX page, so a change here shows in both places.
const Itens ServicosItau{{"Dividendos", "10"},
                         {"Debêntures ", "15"},
                         {"Fornecedores", "20"},
                         {"Tributos", "22"},
                         {"Salários", "30"},
                         {"Fundos De Investimentos", "40"},
                         {"Sinistros De Seguros", "50"},
                         {"Despesas Viajante Em Trânsito", "60"},
                         {"Representantes Autorizados", "80"},
                         {"Benefícios", "90"},
                         {"Diversos", "98"}};
// Shared by the second pages of banks 237 and 341. Its codes differ from those of
// ServicosBradesco, where suppliers are 07 and not 20, although both lists feed FINALIDADE_DOC.
const Itens ServicosCobranca{{"Pagamento Fornecedores", "20"}, {"Pagamentos Diversos", "98"}, {"Tributos", "22"}};
// The order matters as much as the codes: the key checks receive the selected index, so "Telefone"
// reaches them as 0 while the column stores 01. Moving an entry would have a key checked by
// another type's rules.
const Itens TiposChave{{"Telefone", "01"}, {"E-mail", "02"}, {"CPF/CNPJ", "03"}, {"Chave Aleatória", "04"}};
const Itens TiposContaPix{{"Conta Corrente", "01"}, {"Conta Pagamento", "02"}, {"Conta Poupança", "03"}};

// A choice bound to a column on an inner page (its index in the layout's
// pages), inside a panel of its own when Painel is named.
struct Escolha {
    // Compared with the Banco of the layout being built; rows of other banks are skipped.
    int Banco;
    // Counts from 0 and is used directly as an index, so it must lie within the pages the layout
    // hands to montaEscolhas.
    int Pagina;
    const char *Nome, *Rotulo, *Coluna;
    // Just the address is kept, so the list must live as long as the table that points to it.
    const Itens *Opcoes;
    const char *Painel = nullptr;
};

// The lists inside are static because the rows of the table hold their addresses; an ordinary
// local list would be destroyed on return and leave those pointers dangling. Rows with the same
// bank and page appear on the page in table order.
const std::vector<Escolha> &Escolhas()
{
    static const Itens servicosReal{{"Consulta de Tributos a pagar", "14"},
                                    {"Pagamento de Contas, Tributos e Impostos", "22"},
                                    {"Pagamento Benefícios", "90"},
                                    {"Pagamentos Diversos", "98"}};
    static const Itens camaraUnb{{"DOC", "5"}, {"TED", "7"}, {"TED Especial", "8"}};
    static const Itens servicosUnb{{"Pagamento Salários", "1"},  {"Pagamento de Fornecedores", "2"},
                                   {"Pagamento de Terceiros", "3"}, {"Seviços", "4"},
                                   {"Ordem de Pagamento", "7"},  {"Cheque Administrativo", "8"}};
    // Here the stored number is not the instalment's own: the two single-payment options take 1
    // and 2, so "Parcela Nº 1" is stored as 3 and "Parcela Nº 6" as 8.
    static const Itens parcelasIpva{{"Parcela Única com Desconto", "1"}, {"Parcela Única sem Desconto", "2"},
                                    {"Parcela Nº 1", "3"}, {"Parcela Nº 2", "4"}, {"Parcela Nº 3", "5"},
                                    {"Parcela Nº 4", "6"}, {"Parcela Nº 5", "7"}, {"Parcela Nº 6", "8"}};
    static const Itens camaraSafra{{"DOC", "01"}, {"TED", "02"}, {"CC", "03"}};
    // The same caption has a different code in each list of this column: DOC is 700 here, 01 in
    // camaraSafra and 5 in camaraUnb. The lists cannot be merged, even though all of them go to
    // CODIGO_COMPENSACAO.
    static const Itens camaraDocTed{{"DOC", "700"}, {"TED", "018"}};
    static const Itens documentosSafra{{"DUP", "DUP"}, {"NF", "NF"}, {"REC", "REC"}, {"NFF", "NFF"},
                                       {"BLQ", "BLQ"}, {"OUT", "OUT"}, {"NP", "NP"}};
    static const Itens ocorrenciasSafra{{"01", "01"}, {"02", "02"}, {"03", "03"}, {"04", "04"}, {"05", "05"}, {"06", "06"}};
    static const std::vector<Escolha> e{
        {237, 0, "rgTipoServicoBradesco", "Tipo do Serviço", "FINALIDADE_DOC", &ServicosBradesco},
        {237, 1, "rgTipoServicoDupBradesco", "Tipo do Serviço", "FINALIDADE_DOC", &ServicosCobranca},
        {341, 0, "rgTipoServicoItau", "Tipo do Serviço", "FINALIDADE_DOC", &ServicosItau},
        {341, 1, "rgTipoServicoDupItau", "Tipo do Serviço", "FINALIDADE_DOC", &ServicosCobranca},
        {356, 1, "rgTipoServicoDupReal", "Tipo do Serviço", "FINALIDADE_DOC", &servicosReal},
        {356, 3, "pnlParcelaIpvaReal", "Parcela", "NUMERO_PARCELA_NOTIFICACAO", &parcelasIpva},
        {409, 0, "rgCamaraCompensacaoUnb", "Câmara de Compensação", "CODIGO_COMPENSACAO", &camaraUnb},
        {409, 0, "rgTipoServicoUnb", "Tipo do Serviço", "FINALIDADE_DOC", &servicosUnb},
        {422, 0, "rgpSafraCamaraCompensacao", "Câmara de Compensação", "CODIGO_COMPENSACAO", &camaraSafra,
         "pnlSafraCamaraCompensacao"},
        {422, 0, "rgSafraTipoDocumento", "Tipo Documento", "TIPO_DOCUMENTO", &documentosSafra},
        {422, 0, "rgSafraCodigoOcorrencia", "Código Ocorrência", "INDICATIVO_FORMA_PAGAMENTO", &ocorrenciasSafra},
        {422, 1, "rgSafraTipoDocumentoTT", "Tipo Documento", "TIPO_DOCUMENTO", &documentosSafra},
        {422, 1, "rgSafraCodigoOcorrenciaTT", "Código Ocorrência", "INDICATIVO_FORMA_PAGAMENTO", &ocorrenciasSafra},
        {637, 0, "rgpSofisaCamaraCompensacao", "Câmara de Compensação", "CODIGO_COMPENSACAO", &camaraDocTed},
        {756, 0, "cxDBRadioGroup28", "Câmara de Compensação", "CODIGO_COMPENSACAO", &camaraDocTed},
    };
    return e;
}

// Splits the pairs into two parallel lists, captions and stored values, so entry n of one belongs
// to entry n of the other. The group is added to its parent here and returned for callers that
// need to attach a handler.
DBRadioGroup *grupo(Panel *Pai, const char *Nome, const char *Rotulo, const char *Coluna, const Itens &Opcoes)
{
    QStringList itens, valores;
    for (const auto &[item, valor] : Opcoes) {
        itens << S(item);
        valores << S(valor);
    }
    auto *g = new DBRadioGroup(Pai, QString::fromLatin1(Nome), S(Rotulo), itens, nullptr, QString::fromLatin1(Coluna), valores);
    Pai->AddRow(g);
    return g;
}

// The contributor's identification: the same captions, two code sets that
// swap the first two codes.
const Itens Contribuinte1{{"CNPJ", "1"}, {"CPF", "2"}, {"NIT / PIS / PASEP", "3"}, {"CEI", "4"},
                          {"NB", "6"},   {"Nº do Título", "7"}, {"DEBCAD", "8"}, {"REFERÊNCIA", "9"}};
// Both sets go to TIPO_CONTRIBUINTE, so a stored 1 means CNPJ with the first set and CPF with this
// one. Bank 341 uses this set on its tax page and the first on its vehicle-tax page, so the set
// belongs to the page and not just to the bank.
const Itens Contribuinte2{{"CNPJ", "2"}, {"CPF", "1"}, {"NIT / PIS / PASEP", "3"}, {"CEI", "4"},
                          {"NB", "6"},   {"Nº do Título", "7"}, {"DEBCAD", "8"}, {"REFERÊNCIA", "9"}};
// The vehicle tax's instalments of Itaú and Bradesco CNAB 240.
const Itens ParcelasIpva2{{"Pagamento de DPVAT", "0"},  {"Parcela Única com Desconto", "1"}, {"Parcela Única sem Desconto", "2"},
                          {"Parcela Nº 1", "3"},       {"Parcela Nº 2", "4"},               {"Parcela Nº 3", "5"},
                          {"Parcela Nº 4", "6"},       {"Parcela Nº 5", "7"},               {"Parcela Nº 6", "8"}};

// A tax page ("Tributo") or vehicle-tax page ("Ipva") and its contributor's
// fields; every text typed there is upper case.
struct PaginaImposto {
    int Banco;
    // Pagina is compared with the page's object name, and Sufixo ends the names of the controls
    // made on it.
    const char *Pagina, *Sufixo;
    const Itens *Contribuinte;
    bool Ipva;
    const Itens *Parcelas; // Ipva: the instalment choice (none: the bank has its own or none)
    // Adds an editor for NOVO_RENAVAM; it is looked at just when Ipva is set.
    bool NovoRenavam;
};

// Page names must match the object names letter for letter, TabIpvaBradeco included, because a row
// whose page is not found builds nothing and reports nothing. A bank with both kinds of page, such
// as 341, has one row for each.
const std::vector<PaginaImposto> &PaginasImposto()
{
    static const std::vector<PaginaImposto> p{
        {1, "TabTributoBB", "BB", &Contribuinte1, false, nullptr, false},
        {356, "TabTributoReal", "Real", &Contribuinte1, false, nullptr, false},
        {237, "TabTributoBradesco", "Bradesco", &Contribuinte1, false, nullptr, false},
        {409, "TabTributoUnb", "Unb", &Contribuinte2, false, nullptr, false},
        {341, "TabTributoItau", "Itau", &Contribuinte2, false, nullptr, false},
        {33, "TabTributoSantander", "Santander", &Contribuinte2, false, nullptr, false},
        {756, "TbSTributoSicoob", "Sicoob", &Contribuinte2, false, nullptr, false},
        {637, "tabSofisaTributo", "Sofisa", &Contribuinte2, false, nullptr, false},
        {41, "tabBanrisulTributo", "Banrisul", &Contribuinte2, false, nullptr, false},
        {356, "TabIpvaReal", "Real", &Contribuinte1, true, nullptr, false},
        {341, "TabIpvaItau", "Itau", &Contribuinte1, true, &ParcelasIpva2, false},
        {237, "TabIpvaBradeco", "Bradesco", &Contribuinte1, true, &ParcelasIpva2, false},
        {33, "TabIpvaSantander", "Santander", &Contribuinte1, true, nullptr, true},
    };
    return p;
}

// The tax controls a bank's rules name, on its page Pagina.
struct ImpostosDaPagina {
    int Banco;
    int Pagina;
    // Read by position in montaEscolhas, so the order of the six names is fixed.
    const char *Nomes[6]; // reference label and edit, payment code label, edit, button, description
    // The label's name first, then the editor's.
    const char *Exercicio[2];
};

// The code editors and buttons named here appear again in CodigosPagamentoInss, which gives them
// their look-up. A name changed in one table and not in the other leaves the controls on the page
// without handlers.
const std::vector<ImpostosDaPagina> &ImpostosDasPaginas()
{
    static const std::vector<ImpostosDaPagina> i{
        {41, 3,
         {"lblBanrisulTributoNumeroReferencia", "edtBanrisulTributoNumeroReferencia", "lblBanrisulTributoCodPagamento",
          "edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento", "ettBanrisulTributoCodPagamento"},
         {"LblExercicioBanrisul", "edtExercicioBanrisul"}},
        {637, 3,
         {"lblSofisaTributoNumeroReferencia", "edtSofisaTributoNumeroReferencia", "lblSofisaTributoCodPagamento",
          "edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento", "ettSofisaTributoCodPagamento"},
         {"LblExercicioSofisa", "edtExercicioSofisa"}},
        {756, 3,
         {"Label310", "DBEdit189", "Label320", "Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob", "DBText25"},
         {"LblExercicioSicoob", "DBEditExercicioSicoob"}},
    };
    return i;
}

// The PIX editors of a page: key type, key, QR code, account type, service.
struct PaginaPix {
    int Banco;
    // Null keeps montaEscolhas from calling montaPix for the bank, as with 41.
    const char *Pagina;
    // These are component names; TipoChave and Chave are also used to find editors that already
    // exist.
    const char *TipoChave, *Chave, *QrCode, *TipoConta, *Servico;
    const Itens *Servicos;
    bool EsvaziaNaTroca; // Itaú empties the key when its type is chosen
};

// The row of bank 41 leaves the page, QR code and service names null. That works because montaPix
// reads the last two just when it finds no key type group, so the group and the key editor of that
// bank must exist before montaPix runs for it.
const std::vector<PaginaPix> &PaginasPix()
{
    static const std::vector<PaginaPix> p{
        {237, "TabPix", "cxDBRG_tipo_chave_pix", "DBM_chave_pix", "DBM_pix_qrcode", "cxDBRG_tipo_conta", "cxDBRG_tipo_do_pagamento",
         &ServicosBradesco, false},
        {341, "tbPIX", "cxTipoChave", "memoChave", "memoQRCode", "rgTipoConta", "cxDBRG_itau_pix", &ServicosItau, true},
        {637, "tabSofisaPIX", "ckb_Sofisa_tipo_chave_pix", "edt_Sofisa_chave_pix", "edt_sofisa_pix_qrcode",
         "cxDBRadioGroup34", "ckb_sofisa_tipo_do_pagamento", &ServicosBradesco, false},
        {41, nullptr, "ckb_Banrisul_tipo_chave_pix", "edt_Banrisul_chave_pix", nullptr, "ckb_Banrisul_tipo_conta_pix", nullptr,
         nullptr, false},
    };
    return p;
}

// The key editor is a multi-line memo on some pages and may be a single-line edit on others. A
// widget of neither kind, or a null pointer, gives an empty text.
QString textoDe(QWidget *Editor)
{
    if (auto *m = qobject_cast<QPlainTextEdit *>(Editor))
        return m->toPlainText();
    auto *e = qobject_cast<QLineEdit *>(Editor);
    return e ? e->text() : QString();
}

// Lets the length limit tell typing over a selection, which replaces text, from typing that makes
// the key longer.
bool temSelecao(QWidget *Editor)
{
    if (auto *m = qobject_cast<QPlainTextEdit *>(Editor))
        return m->textCursor().hasSelection();
    auto *e = qobject_cast<QLineEdit *>(Editor);
    return e && e->hasSelectedText();
}

// The key editor's keys and length, by the key type chosen beside it. The
// length limit stops typing only: a longer text pasted stays whole, so that
// the check on leaving refuses it rather than a cut key being stored.
class EditorChavePix : public QObject
{
public:
    // The editor becomes the filter's parent and deletes it, so the caller need not keep the
    // pointer. The key type group is merely referred to and must live as long as the editor does.
    EditorChavePix(QWidget *Editor, RadioGroup *Tipo) : QObject(Editor), editor_(Editor), tipo_(Tipo)
    {
        Editor->installEventFilter(this);
    }

protected:
    // Returning true swallows the key before the editor sees it, and false lets it through. Events
    // other than key presses pass untouched, which is why a paste from the mouse menu is not
    // judged here.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // Backspace is turned into character 8 whatever text the event carries. Keys without text,
        // such as the arrows or Shift, give a null character and pass, so moving around in the key
        // still works.
        const QChar tecla = k->key() == Qt::Key_Backspace ? QChar(8) : k->text().isEmpty() ? QChar() : k->text().at(0);
        if (tecla.isNull())
            return false;
        const int tipo = tipo_->ItemIndex();
        bool aceita = TeclaAceitaChavePix(tipo, tecla);
        // With the key already at its limit, one more character is refused unless some text is
        // selected, since the new one then replaces it. Backspace is exempt, or a full key could
        // not be shortened.
        if (tecla != QChar(8) && !temSelecao(editor_) && textoDe(editor_).size() >= LimiteChavePix(tipo))
            aceita = false;
        // The prefix goes in before the pressed key reaches the editor. If PrefixaTelefone accepts
        // the text "11" and the user types 9, the editor first holds "+5511" and then becomes
        // "+55119". The cursor is moved to the end because setPlainText leaves it at the start,
        // where the 9 would land before the prefix.
        if (PrefixaTelefone(tipo, textoDe(editor_))) {
            const QString t = QStringLiteral("+55") + textoDe(editor_);
            if (auto *m = qobject_cast<QPlainTextEdit *>(editor_)) {
                m->setPlainText(t);
                m->moveCursor(QTextCursor::End);
            } else if (auto *l = qobject_cast<QLineEdit *>(editor_)) {
                l->setText(t);
                l->end(false);
            }
        }
        return !aceita;
    }

private:
    QWidget *editor_;
    RadioGroup *tipo_;
};

} // namespace

// Adds the bank's controls in a fixed order: table choices, payment code rows, the extras of
// single banks, then the tax and PIX pages. AddRow puts each control on the page as it is made, so
// the order of these steps is also the order in which they are added.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaEscolhas(const LeiauteBanco &L, const std::vector<TabSheet *> &Paginas)
{
    for (const Escolha &e : Escolhas()) {
        if (e.Banco != L.Banco)
            continue;
        Panel *pai = Paginas[e.Pagina];
        // With a panel name the group goes inside a panel of its own, which lets other code reach
        // both of them by that name.
        if (e.Painel) {
            auto *painel = new Panel(pai, QString::fromLatin1(e.Painel));
            pai->AddRow(painel);
            pai = painel;
        }
        grupo(pai, e.Nome, e.Rotulo, e.Coluna, *e.Opcoes);
    }
    // The tax pages of the banks whose rules name their controls: the
    // reference, the social-security payment code and the exercise.
    for (const ImpostosDaPagina &i : ImpostosDasPaginas())
        if (i.Banco == L.Banco) {
            TabSheet *t = Paginas[i.Pagina];
            t->AddRow(new Label(t, QString::fromLatin1(i.Nomes[0]), S("Nº Referência")));
            t->AddRow(new DBEdit(t, QString::fromLatin1(i.Nomes[1]), nullptr, QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")));
            t->AddRow(new Label(t, QString::fromLatin1(i.Nomes[2]), S("Código Pagamento")));
            auto *codigo = new DBEdit(t, QString::fromLatin1(i.Nomes[3]), nullptr, QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"));
            auto *botao = new SpeedButton(t, QString::fromLatin1(i.Nomes[4]), QStringLiteral("..."), S("Pesquisa"));
            auto *descricao = new DBEdit(t, QString::fromLatin1(i.Nomes[5]), nullptr,
                                         QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS"));
            // The description is closed to typing because CodigoPagamentoInssExit fills it from
            // the code; text typed here could disagree with the parameter found.
            HabilitaEdicaoCampo(descricao, false);
            t->AddRow(Linha(t, {codigo, botao, descricao}));
            t->AddRow(new Label(t, QString::fromLatin1(i.Exercicio[0]), S("Exercício (MMAAAA)")));
            t->AddRow(new DBEdit(t, QString::fromLatin1(i.Exercicio[1]), nullptr, QStringLiteral("EXERCICIO")));
        }
    if (L.Banco == 341) {
        auto *pagador = new Panel(Paginas[1], QStringLiteral("pnlPagadorItau"));
        Paginas[1]->AddRow(pagador);
        const std::pair<const char *, const char *> pessoas[] = {{"PAGADOR", "Pagador"}, {"SACADOR", "Sacador"}};
        // One pass per person, with the word used in both component and column names: "PAGADOR"
        // gives the editor dbRazaoSocialPAGADORItau on the column RAZAO_SOCIAL_PAGADOR.
        for (const auto &[quem, rotulo] : pessoas) {
            const QString q = S(quem);
            pagador->AddRow(new DBRadioGroup(pagador, QStringLiteral("rgTipoPessoa") + q + QStringLiteral("Itau"),
                                             S("Tipo Pessoa ") + S(rotulo), {S("Física"), S("Jurídica")}, nullptr,
                                             QStringLiteral("TIPO_PESSOA_") + q, {S("F"), S("J")}));
            Campo(pagador, QStringLiteral("dbRazaoSocial") + q + QStringLiteral("Itau"), S(rotulo),
                  QStringLiteral("RAZAO_SOCIAL_") + q);
            Campo(pagador, QStringLiteral("dbCnpjCpf") + q + QStringLiteral("Itau"), S("CPF/CNPJ ") + S(rotulo),
                  QStringLiteral("CNPJ_CPF_") + q);
        }
    } else if (L.Banco == 356) {
        DBCheckBox *fgts = Caixa(Paginas[1], QStringLiteral("ckPagFGTSReal"), S("Pagamento de FGTS"),
                                 QStringLiteral("PAGAMENTO_FGTS"), QStringLiteral("1"), QStringLiteral("0"));
        Paginas[1]->AddRow(fgts);
        // This check box runs the handler named for BB, so a change to that handler reaches bank
        // 356 as well.
        fgts->OnClick = [this](QObject *s) { ckPagFGTSBBChange(s); };
    }
    // The tax reference beside the tax panels.
    const char *referencia = L.Banco == 356 ? "Tributo" : L.Banco == 409 ? "TributoUnb" : nullptr;
    // The text completes both names: bank 356 gets dbeReferenciaTributo and bank 409 gets
    // dbeReferenciaTributoUnb. For other banks it is null and nothing is added.
    if (referencia) {
        TabSheet *t = Paginas[2];
        t->AddRow(new Label(t, QStringLiteral("lblReferencia") + S(referencia), S("Nº Referência (Tributo)")));
        t->AddRow(new DBEdit(t, QStringLiteral("dbeReferencia") + S(referencia), nullptr,
                             QStringLiteral("NUMERO_REFERENCIA_TRIBUTO")));
    }
    // Pages are found by name and not by index here, so a tax page may change its place in the
    // layout without touching PaginasImposto.
    for (const PaginaImposto &i : PaginasImposto())
        for (TabSheet *t : Paginas)
            if (i.Banco == L.Banco && t->objectName() == QLatin1String(i.Pagina))
                montaImposto(t, i.Sufixo, *i.Contribuinte, i.Ipva, i.Parcelas, i.NovoRenavam);
    // Must follow the tax pages above: it looks up dbeCodigoReceitaUnb, which montaImposto has
    // just made from "dbeCodigoReceita" and the suffix "Unb".
    if (L.Banco == 409)
        montaGpsUnibanco(Paginas[2]);
    for (const PaginaPix &p : PaginasPix())
        if (p.Banco == L.Banco && p.Pagina)
            for (TabSheet *t : Paginas)
                if (t->objectName() == QLatin1String(p.Pagina))
                    montaPix(t, p.Banco);
}

// Builds the contributor's fields that both kinds of page share, then the vehicle's fields if Ipva
// is set, and turns the page's editors to upper case last, so that the pass finds all of them.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaImposto(Panel *Pagina, const char *Sufixo, const Itens &Contribuinte, bool Ipva,
                                                      const Itens *Parcelas, bool NovoRenavam)
{
    // Keeps the names of a bank's two pages apart: with the suffix "Real" the tax page gets
    // dbeCodigoReceitaReal and the vehicle-tax page dbeCodigoReceitaRealIpva.
    const QString suf = S(Sufixo) + (Ipva ? QStringLiteral("Ipva") : QString());
    // Held in a variable because constData points into the array, which must stay alive while
    // grupo reads the name.
    const QByteArray tipo = (QStringLiteral("rgTipoContribuinte") + suf).toLatin1();
    grupo(Pagina, tipo.constData(), "Tipo de Identificação do Contribuinte", "TIPO_CONTRIBUINTE", Contribuinte);
    Campo(Pagina, QStringLiteral("dbeCodigoReceita") + suf, S("Código Receita (Tributo)"), S("CODIGO_RECEITA_TRIBUTO"));
    Campo(Pagina, QStringLiteral("dbeIdContribuinte") + suf, S("Identificação Contribuinte"), S("ID_CONTRIBUINTE"));
    Campo(Pagina, QStringLiteral("dbeNomeContribuinte") + suf, S("Nome Contribuinte"), S("NOME_CONTRIBUINTE"));
    if (Ipva) {
        const std::pair<const char *, const char *> campos[] = {{"EXERCICIO", "Exercício/Ano Base (AAAA)"},
                                                                {"RENAVAM", "Renavam"},
                                                                {"UNIDADE_FEDERATIVA", "Unidade Federativa"},
                                                                {"CODIGO_MUNICIPIO", "Código Município"},
                                                                {"PLACA", "Placa"}};
        // The column name goes into the component name unchanged, so PLACA with the suffix "Itau"
        // becomes dbePLACAItauIpva.
        for (const auto &[coluna, rotulo] : campos)
            Campo(Pagina, QStringLiteral("dbe") + S(coluna) + suf, S(rotulo), S(coluna));
        if (NovoRenavam)
            Campo(Pagina, QStringLiteral("dbeNovoRenavam") + suf, S("Novo Renavam"), S("NOVO_RENAVAM"));
        if (Parcelas) {
            const QByteArray parcela = (QStringLiteral("rgParcela") + suf).toLatin1();
            grupo(Pagina, parcela.constData(), "Parcela", "NUMERO_PARCELA_NOTIFICACAO", *Parcelas);
        }
    }
    // Every text typed on a tax page is upper case.
    for (DBEdit *e : Pagina->findChildren<DBEdit *>())
        e->SetCharCase(EditCharCase::UpperCase);
}

// Works in two ways. If the key type group is not there yet, it builds all five editors; if it is,
// it adds just the account type. In both cases the key editor then gets its key filter and its
// check on leaving.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaPix(Panel *Pagina, int Banco)
{
    const PaginaPix *p = nullptr;
    for (const PaginaPix &x : PaginasPix())
        if (x.Banco == Banco)
            p = &x;
    if (!p)
        return;
    RadioGroup *tipo = componente<RadioGroup>(p->TipoChave);
    QWidget *chave = componente(p->Chave);
    if (!tipo) {
        tipo = grupo(Pagina, p->TipoChave, "Tipo Chave", "TIPO_CHAVE", TiposChave);
        // Replaces the look-up's result, so that the filter and the exit handler below are
        // attached to the memo just made.
        chave = Campo<DBMemo>(Pagina, QString::fromLatin1(p->Chave), S("Chave PIX"), S("CHAVE_PIX"));
        Campo<DBMemo>(Pagina, QString::fromLatin1(p->QrCode), S("Pix QR-CODE"), S("PIX_QRCODE"));
        grupo(Pagina, p->TipoConta, "Tipo Conta", "TIPO_CONTA", TiposContaPix);
        grupo(Pagina, p->Servico, "Tipo do Pagamento", "FINALIDADE_DOC", *p->Servicos);
    } else {
        grupo(Pagina, p->TipoConta, "Tipo Conta", "TIPO_CONTA", TiposContaPix);
    }
    new EditorChavePix(chave, tipo);
    // A key typed for one type seldom fits another, so for a bank with this flag choosing a type
    // empties it. The editing test keeps a click from changing a row that is not being edited.
    if (p->EsvaziaNaTroca)
        tipo->OnClick = [this](QObject *) {
            if (editando())
                linha().FieldByName(QStringLiteral("CHAVE_PIX")).Clear();
        };
    // The exit event belongs to EditEvents, which a plain QWidget pointer does not show, so the
    // cast finds out whether this editor has it; one without it gets no check on leaving.
    if (auto *e = dynamic_cast<EditEvents *>(chave))
        e->OnExit = [this, chave, tipo](QObject *) { ChavePixExit(chave, tipo); };
}

// Checks the text as typed, then stores its normalized form. A refused key is never written here:
// the message is shown, focus goes back to the editor and Abort ends the action under way.
void TF_Titulo_Pagar_Detalhe_Modalidade::ChavePixExit(QWidget *Editor, RadioGroup *Tipo)
{
    const QString texto = textoDe(Editor);
    const QString erro = ChecaChavePix(Tipo->ItemIndex(), texto);
    if (!erro.isEmpty()) {
        Dialogs::MessageDlg(erro, MsgDlgType::Error, mbOK);
        // Focus is returned just when the editor can take it, since the check can also be called
        // while its page is hidden or the editor is disabled.
        if (Editor->isVisible() && Editor->isEnabled())
            Editor->setFocus();
        throw Abort();
    }
    const QString chave = NormalizaChavePix(Tipo->ItemIndex(), texto);
    // The comparison keeps a mere pass through the editor from writing to the row; the field is
    // set when the normalized key differs from the stored one.
    if (editando() && chave != linha().FieldByName(QStringLiteral("CHAVE_PIX")).AsString())
        linha().FieldByName(QStringLiteral("CHAVE_PIX")).SetAsString(chave);
}

// Runs the same check by direct call, without the editor losing focus. Both controls must exist,
// because ChavePixExit uses them without testing for null.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBM_chave_pixExit()
{
    ChavePixExit(componente("DBM_chave_pix"), componente<RadioGroup>("cxDBRG_tipo_chave_pix"));
}

// --- The INSS payment code of the tax pages ---------------------------------------------------------

namespace {

// Each page's code editor and its look-up button.
const std::pair<const char *, const char *> CodigosPagamentoInss[] = {
    {"DBEdit11", "SpeedButton9"},
    {"dbtCodigoPagamentoItau", "psqCodigoPagamentoItau"},
    {"dbtCodigoPagamentoBradesco", "psqCodigoPagamentoBradesco"},
    {"Edt_CodigoPagamentoSicoob", "SpBCodigoPagamentoSicoob"},
    {"edtSofisaTributoCodPagamento", "btnSofisaTributoCodPagamento"},
    {"edtBanrisulTributoCodPagamento", "btnBanrisulTributoCodPagamento"},
};

} // namespace

// Goes through every pair of names and skips those whose controls this window does not have, so
// one table serves all banks. It has to run after the pages are built; a control made later would
// stay without its look-up.
void TF_Titulo_Pagar_Detalhe_Modalidade::ligaCodigosPagamentoInss()
{
    for (const auto &[nomeEditor, nomeBotao] : CodigosPagamentoInss) {
        auto *editor = componente<DBEdit>(nomeEditor);
        auto *botao = componente<SpeedButton>(nomeBotao);
        if (!editor || !botao)
            continue;
        editor->OnExit = [this](QObject *s) { CodigoPagamentoInssExit(s); };
        // The editor is captured because the look-up is opened for it, while the click itself
        // would hand over the button.
        botao->OnClick = [this, editor](QObject *) { PesquisaCodigoPagamentoInss(editor); };
        LigaTeclaF3(editor, botao);
    }
}

// Turns the code in the row into the parameter's id and description. It reads the field and not
// the editor, so it works equally after typing and when PesquisaCodigoPagamentoInss calls it.
void TF_Titulo_Pagar_Detalhe_Modalidade::CodigoPagamentoInssExit(QObject *)
{
    if (!editando())
        return;
    DataSet &l = linha();
    const Field &codigo = l.FieldByName(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS"));
    // Clears the id and description but leaves the code as typed. Fields already null are skipped,
    // so they are not written for nothing.
    const auto limpa = [&] {
        for (const char *c : {"ID_PARAMETRO_PAGAMENTO_INSS", "DESCRICAO_PARAMETRO_PAG_INSS"})
            if (!l.FieldByName(QString::fromLatin1(c)).IsNull())
                l.FieldByName(QString::fromLatin1(c)).Clear();
    };
    // A code removed (or 0) takes its parameter with it.
    if (codigo.IsNull() || codigo.AsInteger() == 0) {
        limpa();
        return;
    }
    Query q(QStringLiteral("Data_Base"));
    q.SQL.SetText(S(R"(SELECT ID_PARAMETRO_PAGAMENTO_INSS, SUBSTR(DESCRICAO, 1, 250) AS DESCRICAO
  FROM KAVRO_RH.PARAMETRO_PAGAMENTO_INSS
 WHERE CODIGO = :CODIGO_PARAMETRO_PAG_INSS)"));
    q.ParamByName(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")).SetAsInteger(codigo.AsInteger());
    q.Open();
    // An unknown code is reported without an Abort, so the user can move on; the row keeps the
    // code but no id or description from an earlier one.
    if (q.IsEmpty()) {
        Dialogs::MessageDlg(S("Atenção! \rCódigo de Pagamento não localizado!"), MsgDlgType::Error, mbOK);
        limpa();
        return;
    }
    // The result is read by position, so the id must stay first in the SELECT and the description
    // second. If several parameters share the code, the first row returned is used.
    l.FieldByName(QStringLiteral("ID_PARAMETRO_PAGAMENTO_INSS")).SetValue(q.Fields(0).Value());
    l.FieldByName(QStringLiteral("DESCRICAO_PARAMETRO_PAG_INSS")).SetAsString(q.Fields(1).AsString());
}

// Lets the user pick a code by description, stores it and then resolves it as if it had been
// typed. The 1 asks for the first column of the SELECT, the code.
void TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaCodigoPagamentoInss(QWidget *Editor)
{
    const Variant codigo = pesquisa(Editor, S(R"(SELECT CODIGO AS "Código",
       SUBSTR(DESCRICAO, 1, 250) AS "Descrição"
  FROM KAVRO_RH.PARAMETRO_PAGAMENTO_INSS
 WHERE UPPER(DESCRICAO) LIKE UPPER(:WordSearch))"),
                                    1, true);
    // Nothing was chosen, so the row is left as it was and is not put into editing.
    if (codigo.isNull())
        return;
    // Has to come before the field is set, and also before CodigoPagamentoInssExit, which returns
    // at once if the row is not being edited.
    if (!editando())
        MainTable->Edit();
    linha().FieldByName(QStringLiteral("CODIGO_PARAMETRO_PAG_INSS")).SetValue(codigo);
    // Called directly because a value set from code does not make the editor lose focus, and the
    // id and description would otherwise stay those of the former code.
    CodigoPagamentoInssExit(Editor);
}

// --- Unibanco's GPS codes --------------------------------------------------------------------------

namespace {

// The GPS payment codes: "Código", "Descrição", "Tipo documento".
const char *const SqlCodigosGps = R"(SELECT CODIGO AS "Código",
       DESCRICAO AS "Descrição",
       TIPO_DOCUMENTO AS "Tipo documento"
  FROM KAVRO_FIN.CODIGO_PAGAMENTO_GPS
 ORDER BY TIPO_DOCUMENTO, CODIGO)";

} // namespace

// Adds the two look-up buttons to editors made earlier. It relies on the revenue code editor and
// on the panel pnlTipoDocumentoTribUnb with an editor inside; all three are used without a null
// test.
void TF_Titulo_Pagar_Detalhe_Modalidade::montaGpsUnibanco(TabSheet *Tributo)
{
    SQL_TipoDocUnb = S(SqlCodigosGps);
    // The revenue code's editor (made with the page's contributor fields)
    // and the document type's (the document-type panel's only editor).
    auto *receita = componente<DBEdit>("dbeCodigoReceitaUnb");
    // From here on the editor answers to the new name alone. psqCodPagGPSUnbClick looks for that
    // one, so the two must be changed together.
    receita->setObjectName(QStringLiteral("dbeCodReceitaUnb"));
    auto *botaoReceita = new SpeedButton(Tributo, QStringLiteral("psqCodPagGPSUnb"), QStringLiteral("..."),
                                         S("Pesquisa Código de Pagamento GPS"));
    Tributo->AddRow(botaoReceita);
    auto *painel = componente<Panel>("pnlTipoDocumentoTribUnb");
    auto *documento = painel->findChild<DBEdit *>();
    documento->setObjectName(QStringLiteral("dbeTipoDocUnb"));
    auto *botaoDocumento = new SpeedButton(painel, QStringLiteral("psqTipoDocUnb"), QStringLiteral("..."),
                                           S("Pesquisa Tipo Documento GPS"));
    painel->AddRow(botaoDocumento);
    botaoReceita->OnClick = [this](QObject *s) { psqCodPagGPSUnbClick(s); };
    botaoDocumento->OnClick = [this](QObject *s) { psqTipoDocUnbClick(s); };
    // F3 presses the look-up while its button shows.
    LigaTeclaF3(receita, botaoReceita, true);
    LigaTeclaF3(documento, botaoDocumento, true);
}

// Both buttons share one SELECT and differ in the column they take: 1 returns the code for
// CODIGO_RECEITA_TRIBUTO, 3 the document type for TIPO_DOCUMENTO. Just the column asked for is
// written, so choosing a code does not fill in its document type. A new column placed before these
// would shift the numbers.
void TF_Titulo_Pagar_Detalhe_Modalidade::pesquisaGps(const char *Editor, int Coluna, const char *Destino)
{
    const Variant escolhido = pesquisa(componente(Editor), SQL_TipoDocUnb, Coluna, false);
    if (escolhido.isNull())
        return;
    if (!editando())
        MainTable->Edit();
    linha().FieldByName(QString::fromLatin1(Destino)).SetAsString(escolhido.toString());
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqCodPagGPSUnbClick(QObject *)
{
    pesquisaGps("dbeCodReceitaUnb", 1, "CODIGO_RECEITA_TRIBUTO");
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(QObject *)
{
    pesquisaGps("dbeTipoDocUnb", 3, "TIPO_DOCUMENTO");
}

// --- Banrisul's PIX switch -------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe_Modalidade::rgpBanrisulCamaraCompensacaoClick(QObject *)
{
    // The handler can run before the window has a dataset; the payment form then counts as empty.
    const QString forma = MainTable ? linha().FieldByName(QStringLiteral("MODALIDADE_PAGAMENTO")).AsString() : QString();
    // The test for empty text is needed because contains is true for an empty string, and a row
    // without a payment form would then pass as PIX.
    const bool pixNaForma = !forma.isEmpty() && QStringLiteral("45").contains(forma);
    const bool pix = rgpBanrisulCamaraCompensacao->ItemIndex() == 2;
    // While the group itself is disabled, the PIX controls keep the state they had, so a click
    // event cannot unlock them.
    if (rgpBanrisulCamaraCompensacao->isEnabled()) {
        for (QWidget *w : std::initializer_list<QWidget *>{pnlBanrisulPix, ckb_Banrisul_tipo_chave_pix,
                                                            componente("ckb_Banrisul_tipo_conta_pix")})
            if (w)
                w->setEnabled(pix);
        HabilitaEdicaoCampo(edt_Banrisul_chave_pix, pix);
    }
    // With another payment form the key and its type are dropped whichever option was clicked, so
    // the row keeps no PIX data that its form does not use.
    if (!pixNaForma && editando())
        for (const char *c : {"CHAVE_PIX", "TIPO_CHAVE"})
            linha().FieldByName(QString::fromLatin1(c)).Clear();
    // With form "45" the third option (index 2) just opens the PIX controls. With form "01" the
    // same option has already cleared the key above, and now brings the message and an Abort.
    if (pix && !pixNaForma) {
        Dialogs::MessageBox(S("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\""),
                            S(".:: Opção Não Disponível ::."), MsgDlgType::Information, mbOK);
        throw Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ckb_Banrisul_tipo_chave_pixClick(QObject *)
{
    const int tipo = ckb_Banrisul_tipo_chave_pix->ItemIndex();
    // The bank account can be typed when the key type group is disabled, when nothing is selected
    // (a negative index), or for the fifth option (index 4). Indexes 0 to 3 identify the payee by
    // a key, so with index 1 the five account fields and the bank button are locked.
    const bool conta = !ckb_Banrisul_tipo_chave_pix->isEnabled() || tipo == 4 || tipo < 0;
    for (const char *c : {"edtBanrisulBancoFornecedor", "edtBanrisulAgenciaFornecedor", "edtBanrisulDigitoAgenciaFornecedor",
                          "edtBanrisulContaCorrenteFornecedor", "edtBanrisulDigitoContaCorrenteFornecedor"})
        HabilitaEdicaoCampo(componente(c), conta);
    if (QWidget *b = componente("btnBanrisulBancoFornecedor"))
        b->setEnabled(conta);
}
