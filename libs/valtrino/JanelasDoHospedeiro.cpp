/*
 * Opens a window of the library for another module, on one record when a key is given. The entry
 * function at the end finds the export's name in a static table, turns the raw text arguments into
 * a checked Pedido and calls the row's opener. Without a key the opener starts the window as
 * usual; with one it goes to that record, to change it or to show it read-only. The key and mode
 * are checked before any window is created, so the openers rely on them.
 */
#include "libs/valtrino/JanelasDoHospedeiro.h"

#include "banking/U_Banco.h"
#include "banking/U_Movimento_Bancario_Novo.h"
#include "banking/U_Transferencia_Manual.h"
#include "entities/core/U_Entidade2.h"
#include "entities/core/U_Entidade2_Detalhe.h"
#include "fiscaldocs/manager/U_LayoutNotaFiscal.h"
#include "foundation/forms/U_Controles.h"
#include "foundation/shell/U_Biblioteca.h"
#include "host_api/Exportacoes.h"
#include "integrations/U_IntegracaoMonitoramentoViagens.h"
#include "payables/U_Titulo_Pagar.h"
#include "payables/U_Titulo_Pagar_Detalhe.h"
#include "payables/approval/U_AprovacaoTituloPagarDetalhes.h"
#include "purchases/invoices/U_NotasEntrada.h"
#include "purchases/orders/U_Aprovar_Compra_Detalhes_Novo.h"
#include "platform/db/Query.h"
#include "receivables/U_Titulo_Receber_Novo.h"
#include "receivables/instrucoes/U_Instrucao_Titulo.h"
#include "receivables/settlement/U_Recebimento_Titulo.h"

#include <functional>
#include <optional>
#include <utility>

namespace {

enum class Modo { Altera, Consulta };

// What the calling module asked for.
struct Pedido {
    int empresa = 0;
    // Empty means the window's own start. A value present is above zero, since the entry function
    // refuses the rest.
    std::optional<qint64> chave;
    // Consulta reaches an opener only together with a key, and only if its table row has
    // abreEmConsulta.
    Modo modo = Modo::Altera;
    bool modal = true;
};

// A window's global instance created for one opening and released after it.
template <class T>
struct Instancia {
    explicit Instancia(T *&global) : global_(global)
    {
        global_ = Form::CreateForm<T>(TAplicacaoBiblioteca::Instancia().Dono());
    }
    // Runs on each way out of the opener, early returns and exceptions included. The global is
    // cleared before Free, so code that runs during the release finds null instead of a window
    // being destroyed.
    ~Instancia()
    {
        if (global_)
            std::exchange(global_, nullptr)->Free();
    }
    T *operator->() const { return global_; }
    T *&global_;
};

// A window that opens at its own start; it takes no key.
template <class T>
std::function<void(const Pedido &)> semChave(T *&global)
{
    // The capture binds to the global variable itself, not to its value: the table is built once,
    // and a copied pointer would stay as it was at that moment.
    return [&global](const Pedido &p) { ExecutaExportacaoJanela(global, p.modal); };
}

// A record of a read-only view: every control off but the way out.
void SoConsulta(TF_DetailGridBase *Detalhe)
{
    // The order matters: the first call also turns off B_Sair, which the second turns on again.
    HabilitaControles(Detalhe, false);
    Detalhe->B_Sair->SetEnabled(true);
}

void TituloPagar(const Pedido &p)
{
    if (!p.chave) {
        ExecutaExportacaoJanela(F_Titulo_Pagar, p.modal);
        return;
    }
    // The list lives until this function returns, so it outlasts the record window opened from it.
    // When AbreTitulo returns false nothing more is shown here.
    Instancia<TF_Titulo_Pagar> lista(F_Titulo_Pagar);
    if (!lista->AbreTitulo(p.empresa, *p.chave))
        return;
    if (p.modo == Modo::Consulta) {
        SoConsulta(F_Titulo_Pagar_Detalhe);
        F_Titulo_Pagar_Detalhe->MostraConsulta();
    } else {
        // Changing goes through the list's own button, so it follows the same handler as a user's
        // click on the positioned record.
        lista->B_Altera->Click();
    }
}

void TituloReceber(const Pedido &p)
{
    if (!p.chave) {
        ExecutaExportacaoJanela(F_Titulo_Receber_Novo, p.modal);
        return;
    }
    // The read-only view needs no list window, so this branch comes before one is created.
    if (p.modo == Modo::Consulta) {
        MostraTituloReceberSoLeitura(TAplicacaoBiblioteca::Instancia().Dono(), p.empresa, double(*p.chave));
        return;
    }
    Instancia<TF_Titulo_Receber_Novo> lista(F_Titulo_Receber_Novo);
    if (lista->AbreTitulo(p.empresa, *p.chave))
        lista->B_Altera->Click();
}

// The entity window on one entity (ID_ENTIDADE), as the purchase windows open it.
void Entidade(const Pedido &p)
{
    if (!p.chave) {
        ExecutaExportacaoJanela(F_Entidade2, p.modal);
        return;
    }
    // Looked up before the window is created: an unknown key ends with a message and a normal
    // return, not an exception.
    Query existe(QStringLiteral("Data_Base"));
    existe.SQL.SetText(QStringLiteral("SELECT 1 FROM KAVRO_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID_ENTIDADE"));
    existe.ParamByName(QStringLiteral("ID_ENTIDADE")).SetAsLargeInt(*p.chave);
    existe.Open();
    if (existe.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("A entidade %1 não está cadastrada.").arg(*p.chave), MsgDlgType::Information, mbOK);
        return;
    }
    Instancia<TF_Entidade2_Detalhe> detalhe(F_Entidade2_Detalhe);
    detalhe->PreparaDetalhe(int(*p.chave), false);
    detalhe->situacao = QStringLiteral("A");
    if (p.modo == Modo::Consulta) {
        SoConsulta(F_Entidade2_Detalhe);
        detalhe->SomenteConsulta = true;
        detalhe->MostraVisualizacao();
        return;
    }
    detalhe->ShowModal();
}

// The purchase-invoice list, or its record window on one invoice
// (SEQUENCIAL_NOTA_ENTRADA), read-only or to change.
void NotaEntrada(const Pedido &p)
{
    if (!p.chave) {
        ExecutaExportacaoJanela(F_NotasEntrada, p.modal);
        return;
    }
    // The company and book date used to find the invoice come from its own row, not from the
    // request: asked with company 1 for an invoice of company 3, the list is positioned with 3.
    Query nota(QStringLiteral("Data_Base"));
    nota.SQL.SetText(QStringLiteral("SELECT CODIGO_EMPRESA, DATA_LIVRO FROM KAVRO_MAT.NOTA_ENTRADA "
                                    "WHERE SEQUENCIAL_NOTA_ENTRADA = :NOTA"));
    nota.ParamByName(QStringLiteral("NOTA")).SetAsLargeInt(*p.chave);
    nota.Open();
    if (nota.IsEmpty()) {
        Dialogs::MessageDlg(QStringLiteral("A nota fiscal de entrada %1 não está cadastrada.").arg(*p.chave),
                            MsgDlgType::Information, mbOK);
        return;
    }
    const double empresa = nota.Fields(0).AsFloat();
    const DateTime livro = nota.Fields(1).AsDateTime();
    Instancia<TF_NotasEntrada> lista(F_NotasEntrada);
    if (p.modo == Modo::Consulta)
        MostraNotaEntradaConsulta(*F_NotasEntrada, empresa, livro, double(*p.chave));
    else if (PosicionaListaNaNota(*F_NotasEntrada, empresa, livro, double(*p.chave)))
        lista->B_Altera->Click();
}

// The trip monitoring of one shipment (the key: SEQUENCIAL_ROMANEIO).
void MonitoramentoViagens(const Pedido &p)
{
    // Not held by an Instancia, because a modeless window has to outlive this function.
    auto *janela = Form::CreateForm<TF_IntegracaoMonitoramentoViagens>(TAplicacaoBiblioteca::Instancia().Dono());
    janela->vCodigoEmpresa = p.empresa;
    janela->vSequencialRomaneio = double(p.chave.value_or(0));
    Form *formulario = janela;
    // A key forces a modal showing: key 120 with modal false passes true, while no key with modal
    // false passes false.
    ExibeFormulario(formulario, p.modal || p.chave.has_value());
}

struct JanelaDoHospedeiro {
    const char *exportacao;
    bool recebeChave;
    bool abreEmConsulta; // shows its record read-only, changing nothing
    std::function<void(const Pedido &)> abre;
};

const std::vector<JanelaDoHospedeiro> &Janelas()
{
    // The name must equal the exported function's name, case included. A row with abreEmConsulta
    // needs recebeChave too, since a mode without a key is refused.
    static const std::vector<JanelaDoHospedeiro> janelas = {
        {"ex_janela_titulo_pagar", true, true, TituloPagar},
        {"ex_janela_titulo_receber", true, true, TituloReceber},
        {"ex_janela_banco", false, false, semChave(F_Banco)},
        {"ex_janela_movimento_bancario", false, false, semChave(F_Movimento_Bancario_Novo)},
        {"ex_janela_transferencia_bancaria", false, false, semChave(F_Transferencia_Manual)},
        {"ex_janela_recebimento_titulo", false, false, semChave(F_Recebimento_Titulo)},
        {"ex_janela_entidade", true, true, Entidade},
        {"ex_janela_instrucao_titulo", false, false, semChave(F_Instrucao_Titulo)},
        {"ex_janela_monitoramento_viagens", true, false, MonitoramentoViagens},
        {"ex_janela_layout_nota_fiscal", false, false, semChave(F_LayoutNotaFiscal)},
        {"ex_janela_nota_entrada", true, true, NotaEntrada},
        {"ex_janela_aprovacao_compra", false, false, semChave(F_Aprovar_Compra_Detalhes_Novo)},
    };
    return janelas;
}

} // namespace

void AbreJanelaDoHospedeiro(const char *Exportacao, int Empresa, const char *Chave, const char *Modo, bool Modal)
{
    const QString nome = QString::fromLatin1(Exportacao);
    const JanelaDoHospedeiro *janela = nullptr;
    for (const JanelaDoHospedeiro &j : Janelas())
        if (nome == QLatin1String(j.exportacao))
            janela = &j;
    if (!janela)
        throw Exception(QStringLiteral("Janela desconhecida: %1").arg(nome));
    const QString nomeJanela = nome.mid(int(qstrlen(PREFIXO_EXPORTACAO_JANELA)));
    Pedido p;
    p.empresa = Empresa;
    p.modal = Modal;
    // Null, empty and blank text all count as no key, and " 5920 " is read as 5920.
    const QString chave = QString::fromUtf8(Chave ? Chave : "").trimmed();
    const QString modo = QString::fromUtf8(Modo ? Modo : "").trimmed().toLower();
    if (!chave.isEmpty()) {
        if (!janela->recebeChave)
            throw Exception(QStringLiteral("A janela %1 não abre um registro pela chave: abra-a sem --key.").arg(nomeJanela));
        bool ok = false;
        // Text such as "12a" or a number beyond 64 bits clears ok; "0" and "-5" convert but fail
        // the test on n.
        const qint64 n = chave.toLongLong(&ok);
        if (!ok || n <= 0)
            throw Exception(QStringLiteral("Chave inválida para a janela %1: %2").arg(nomeJanela, chave));
        p.chave = n;
    }
    if (modo == QLatin1String("consulta")) {
        if (!janela->abreEmConsulta)
            throw Exception(QStringLiteral("A janela %1 não abre em consulta.").arg(nomeJanela));
        p.modo = ::Modo::Consulta;
    }
    else if (!modo.isEmpty() && modo != QLatin1String("altera"))
        throw Exception(QStringLiteral("Modo inválido: %1 (consulta ou altera)").arg(modo));
    // Even "altera" needs a key. A key with an empty mode passes and keeps the default, Altera.
    if (!modo.isEmpty() && !p.chave)
        throw Exception(QStringLiteral("O modo %1 pede a chave do registro (--key).").arg(modo));
    janela->abre(p);
}
