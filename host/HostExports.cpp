#include "host/HostExports.h"

#include "host/BoletoMatricial.h"
#include "host/HostLibrary.h"
#include "host/PaymentWindow.h"
#include "host/ReturnWindow.h"
#include "host_api/GerenciadorEdoc.h"
#include "host_api/PontoVendaNFCe.h"
#include "host/HostSession.h"
#include "platform/types/Exception.h"

#include <memory>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

namespace {

// Window exports: argument 1 ignored, argument 2 the modal flag.
QString runWindow(const HostExportCall &call)
{
    call.library.callWindowExport(call.name, call.modal);
    return call.modal ? QStringLiteral("%1: janela exibida e fechada.").arg(call.name)
                      : QStringLiteral("%1: janela aberta.").arg(call.name);
}

// The gateway group and the progress log of the manager as the clerk reads
// them: environment, mode and SEFAZ labels, then each log line with its
// colour ("verde", "vermelho", "preto", else the colour's #rrggbb).
QStringList retratoGerenciador(const QWidget &janela)
{
    const auto rotulo = [&janela](const char *nome) {
        const auto *l = janela.findChild<QLabel *>(QString::fromLatin1(nome));
        return l ? l->text() : QString();
    };
    const auto *modo = janela.findChild<QComboBox *>(QStringLiteral("comboModo"));
    QStringList linhas{QStringLiteral("Ambiente: ") + rotulo("lblAmbiente"),
                       QStringLiteral("Modo: ") + (modo ? modo->currentText() : QString()),
                       QStringLiteral("SEFAZ: ") + rotulo("lblSefaz")};
    const auto *log = janela.findChild<QTextEdit *>(QStringLiteral("RichProgresso"));
    for (QTextBlock b = log ? log->document()->begin() : QTextBlock(); b.isValid(); b = b.next()) {
        if (b.text().trimmed().isEmpty())
            continue;
        const QString cor = b.begin().atEnd() ? QStringLiteral("#000000") : b.begin().fragment().charFormat().foreground().color().name();
        const QString nome = cor == QLatin1String("#008000")   ? QStringLiteral("verde")
                             : cor == QLatin1String("#ff0000") ? QStringLiteral("vermelho")
                             : cor == QLatin1String("#000000") ? QStringLiteral("preto")
                                                               : cor;
        linhas << QStringLiteral("Log [%1]: %2").arg(nome, b.text());
    }
    return linhas;
}

// A window as the ERP's other modules open it: the session's company and the
// --key and --mode given.
QString runJanelaRegistro(const HostExportCall &call)
{
    auto entrada = reinterpret_cast<JanelaRegistroExportProc>(call.library.symbol(call.name));
    if (!entrada)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(call.name));
    const QByteArray chave = call.arguments.value(QStringLiteral("key")).toUtf8();
    const QByteArray modo = call.arguments.value(QStringLiteral("mode")).toUtf8();
    FechaModaisSemTela fecha;
    entrada(call.company, chave.constData(), modo.constData(), call.modal);
    const bool modal = call.modal || !chave.isEmpty();
    return (modal ? QStringLiteral("%1: janela exibida e fechada.") : QStringLiteral("%1: janela aberta.")).arg(call.name)
           + fecha.texto();
}

// The next answers of --responde for the modal window or box that is up:
// "Sim"/"Não" presses that button of a question; "JANELA.CAMPO=TEXTO" types
// into a field and "JANELA.BOTAO" presses a button of the window of that
// name, as many steps as name it in a row. True when it answered.
bool responde(QWidget &modal, QStringList &respostas, QStringList &exibidos)
{
    if (respostas.isEmpty())
        return false;
    if (auto *caixa = qobject_cast<QMessageBox *>(&modal)) {
        const QString resposta = respostas.first().trimmed();
        const QMessageBox::StandardButton padrao = resposta == QLatin1String("Sim")   ? QMessageBox::Yes
                                                   : resposta == QLatin1String("Não") ? QMessageBox::No
                                                                                      : QMessageBox::NoButton;
        QAbstractButton *botao = nullptr;
        for (QAbstractButton *b : caixa->buttons()) {
            const QMessageBox::ButtonRole papel = caixa->buttonRole(b);
            if ((padrao == QMessageBox::Yes && papel == QMessageBox::YesRole) || (padrao == QMessageBox::No && papel == QMessageBox::NoRole))
                botao = b;
        }
        if (!botao)
            return false;
        respostas.removeFirst();
        exibidos << caixa->windowTitle() + QStringLiteral(": ") + caixa->text() + QStringLiteral(" -> ") + resposta;
        botao->click();
        return true;
    }
    const QString prefixo = modal.objectName() + u'.';
    if (!respostas.first().startsWith(prefixo))
        return false;
    while (!respostas.isEmpty() && respostas.first().startsWith(prefixo)) {
        const QString passo = respostas.takeFirst().mid(prefixo.size());
        const qsizetype igual = passo.indexOf(u'=');
        const QString nome = igual < 0 ? passo : passo.left(igual);
        if (igual >= 0) {
            if (auto *texto = modal.findChild<QPlainTextEdit *>(nome))
                texto->setPlainText(passo.mid(igual + 1));
            else if (auto *linha = modal.findChild<QLineEdit *>(nome))
                linha->setText(passo.mid(igual + 1));
            else
                exibidos << QStringLiteral("campo indisponível: ") + prefixo + nome;
        } else if (auto *botao = modal.findChild<QAbstractButton *>(nome); botao && botao->isVisible() && botao->isEnabled()) {
            // From the event loop: a box the button opens is answered by the
            // next ticks (this tick's timer does not fire again while it runs).
            QTimer::singleShot(0, botao, [botao] { botao->click(); });
        } else {
            exibidos << QStringLiteral("botão indisponível: ") + prefixo + nome;
        }
    }
    return true;
}

// The document manager's entries: the ids of --id, the result printed.
// Once the manager shows, the buttons of --clica are pressed in order (the
// status refresh by default, so the window shows the gateway's environment
// and mode); scripted, the window is then read and closed.
QString runGerenciadorEdoc(const HostExportCall &call)
{
    QList<double> ids;
    for (const QString &texto : call.arguments.value(QStringLiteral("id")).split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        ids << texto.trimmed().toDouble(&ok);
        if (!ok)
            throw Exception(QStringLiteral("--id: valor inválido: %1").arg(texto));
    }
    if (ids.isEmpty())
        throw Exception(QStringLiteral("%1: informe o documento com --id N").arg(call.name));
    auto entrada = reinterpret_cast<GerenciadorEdocExportProc>(call.library.symbol(call.name));
    if (!entrada)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(call.name));
    const QString clica = call.arguments.value(QStringLiteral("clica"), QStringLiteral("btnAtualizaStatus"));
    const QStringList botoes = clica == QLatin1String("-") ? QStringList() : clica.split(u',', Qt::SkipEmptyParts);
    // The answers of --responde, used in order by the boxes and windows the
    // buttons open.
    QStringList respostas = call.arguments.value(QStringLiteral("responde")).split(u',', Qt::SkipEmptyParts);
    const bool roteirizado = !hostHasScreen();
    // Each modal window or box other than the manager is closed once it is
    // up when scripted (no screen), and named in the output.
    QStringList exibidos, retrato;
    // The buttons still to press; one is pressed from the event loop (not
    // inside this timer's handler), so the boxes and windows it opens are
    // answered by the next ticks.
    QStringList pendentes = botoes;
    bool clicando = false;
    // Once read, the manager is closed by the scripted closer, which also
    // closes a box its closing raises (an error of a lost connection) and
    // ends a manager whose close keeps failing.
    std::optional<FechaModaisSemTela> fechamento;
    QTimer vigia;
    vigia.setInterval(100);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || fechamento)
            return;
        if (modal->objectName() == QLatin1String("F_eDoc")) {
            if (clicando)
                return;
            if (!pendentes.isEmpty()) {
                const QString nome = pendentes.takeFirst().trimmed();
                auto *botao = modal->findChild<QAbstractButton *>(nome);
                if (botao && botao->isVisible() && botao->isEnabled()) {
                    clicando = true;
                    QTimer::singleShot(0, botao, [botao, &clicando] {
                        botao->click();
                        clicando = false;
                    });
                } else {
                    exibidos << QStringLiteral("botão indisponível: ") + nome;
                }
                return;
            }
            if (!roteirizado)
                return;
            retrato = retratoGerenciador(*modal);
            fechamento.emplace();
            return;
        }
        if (responde(*modal, respostas, exibidos))
            return;
        if (!roteirizado)
            return;
        const auto *caixa = qobject_cast<QMessageBox *>(modal);
        exibidos << (caixa ? modal->windowTitle() + QStringLiteral(": ") + caixa->text() : modal->windowTitle());
        modal->close();
    });
    vigia.start();
    ResultadoGerenciadorEdoc resultado;
    entrada(ids.constData(), int(ids.size()), &resultado);
    vigia.stop();
    const QString fechados = fechamento ? fechamento->texto() : QString();
    QString texto = QStringLiteral("%1: janela exibida e fechada.").arg(call.name);
    if (resultado.id_nota != 0)
        texto += QStringLiteral(" Nota %1: %2 %3")
                     .arg(resultado.id_nota)
                     .arg(QString::fromUtf8(resultado.situacao), QString::fromUtf8(resultado.descricao_situacao));
    for (const QString &linha : retrato)
        texto += u'\n' + linha;
    for (const QString &e : exibidos)
        texto += QStringLiteral("\nExibido: ") + e;
    return texto + fechados;
}

// The point-of-sale front end's fita: each line with its colour's name,
// and, without a screen, the operations' message boxes.
class FitaDoHospedeiro : public FitaNFCe
{
public:
    QString ConteudoRico() const override { return linhas.join(QStringLiteral("<br/>")).toHtmlEscaped(); }
    void DefineEstilo(int c, bool) override { cor = c; }
    void AdicionaLinha(const QString &texto) override
    {
        const QString nome = cor == 0x008000 ? QStringLiteral("verde") : cor == 0x0000FF ? QStringLiteral("vermelho")
                                                                                         : QStringLiteral("preto");
        linhas << QStringLiteral("Fita [%1]: %2").arg(nome, texto);
    }
    bool TomaMensagens() const override { return !hostHasScreen(); }
    void Mensagem(const QString &texto) override { linhas << QStringLiteral("Mensagem: ") + texto; }
    QStringList linhas;
    int cor = 0;
};

// A small point-of-sale caller: its own session of the host's login as the
// point-of-sale connection, the operations of the export over it, the
// coupon of --cupom sent in the normal form; the fita and the coupon's
// situation printed.
QString runPontoVenda(const HostExportCall &call)
{
    bool ok = false;
    const double cupom = call.arguments.value(QStringLiteral("cupom")).toDouble(&ok);
    if (!ok || cupom <= 0)
        throw Exception(QStringLiteral("%1: informe o cupom com --cupom N").arg(call.name));
    if (!call.login)
        throw Exception(QStringLiteral("%1: o hospedeiro não tem o login para a conexão do ponto de venda.").arg(call.name));
    auto entrada = reinterpret_cast<PontoVendaExportProc>(call.library.symbol(call.name));
    if (!entrada)
        throw Exception(QStringLiteral("A biblioteca não exporta %1.").arg(call.name));
    HostSession pdv(*call.login);
    OperacoesNFCe *criadas = nullptr;
    entrada(pdv.connection(), &criadas);
    const std::unique_ptr<OperacoesNFCe> operacoes(criadas);
    FitaDoHospedeiro fita;
    operacoes->setarParametrosEDocNFCe(call.company, TTipoConexao::tcDBE, 0, TOrigemEnvio_Log::oePDV);
    // ex_pdv_sat issues the coupon's SAT CF-e, ex_pdv_nfce its NFC-e.
    const TTipoEnvioNFCe documento =
        call.name == QLatin1String("ex_pdv_sat") ? TTipoEnvioNFCe::TeCFE : TTipoEnvioNFCe::teNFCE;
    const bool emitido =
        operacoes->EnviarNFCe(cupom, &fita, FormaEmissaoPDV{1, QStringLiteral("Normal"), QString()}, documento);
    const QString id = QString::number(cupom, 'f', 0);
    QString texto = QStringLiteral("%1: cupom %2 %3.").arg(call.name, id, emitido ? QStringLiteral("emitido")
                                                                                    : QStringLiteral("não emitido"));
    texto += QStringLiteral(" Cupom %1: ").arg(id)
             + pdv.exec("SELECT situacao || ' ' || kavro_pdv.descricao_situacao(situacao) FROM kavro_pdv.cupom "
                        "WHERE id_cupom = $1::numeric",
                        {id});
    for (const QString &linha : fita.linhas)
        texto += u'\n' + linha;
    return texto;
}

} // namespace

FechaModaisSemTela::FechaModaisSemTela()
{
    if (hostHasScreen())
        return;
    fecha_.setInterval(100);
    QObject::connect(&fecha_, &QTimer::timeout, [this] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A window whose close keeps failing (its close handler raises an
        // error box each time, as after a lost connection) is ended on the
        // third try without its handler: a scripted run never hangs on it.
        int &tentativas = tentativas_[modal];
        if (++tentativas > 2) {
            exibidos_ << QStringLiteral("%1 (encerrada sem fechar)").arg(modal->windowTitle());
            if (!QMetaObject::invokeMethod(modal, "ForceHide", Qt::QueuedConnection))
                QMetaObject::invokeMethod(modal, &QWidget::hide, Qt::QueuedConnection);
            return;
        }
        if (tentativas == 1) {
            const auto *caixa = qobject_cast<QMessageBox *>(modal);
            exibidos_ << (caixa ? modal->windowTitle() + QStringLiteral(": ") + caixa->text() : modal->windowTitle());
        }
        // Closed from the event loop, not inside this timer's call: a
        // window that asks something as it closes has its box closed by
        // the next tick.
        QMetaObject::invokeMethod(modal, &QWidget::close, Qt::QueuedConnection);
    });
    fecha_.start();
}

QString FechaModaisSemTela::texto()
{
    fecha_.stop();
    QString t;
    for (const QString &e : exibidos_)
        t += QStringLiteral("\nExibido: ") + e;
    exibidos_.clear();
    return t;
}

bool hostHasScreen()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) &&
           QGuiApplication::platformName() != QLatin1String("offscreen") &&
           QGuiApplication::platformName() != QLatin1String("minimal");
}

ExportRunner hostRunner(TipoExportacao kind)
{
    switch (kind) {
    case TipoExportacao::Janela: return runWindow;
    case TipoExportacao::ArquivoPagamento: return runPaymentFileExport;
    case TipoExportacao::RetornoPagamento: return runReturnExport;
    case TipoExportacao::BoletoMatricial: return runBoletoMatricialExport;
    case TipoExportacao::DuplicataMatricial: return runDuplicataMatricialExport;
    case TipoExportacao::GerenciadorEdoc: return runGerenciadorEdoc;
    case TipoExportacao::JanelaRegistro: return runJanelaRegistro;
    case TipoExportacao::PontoVenda: return runPontoVenda;
    }
    return nullptr;
}

QString runHostExport(const ExportacaoBiblioteca &row, const HostExportCall &call)
{
    const ExportRunner run = hostRunner(row.tipo);
    if (!run)
        throw Exception(QStringLiteral("Exportação desconhecida pelo hospedeiro: %1").arg(call.name));
    return run(call);
}
