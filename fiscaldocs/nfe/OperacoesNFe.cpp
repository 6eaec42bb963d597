/*
 * Runs the NF-e's exchanges with the gateway through one lifecycle object and adds the steps that
 * follow an answer. A batch reserves and prepares its notes, joins their TX2 blocks under one
 * header and lot number, and posts them as one text; a re-send does the same for a single note.
 * Batch, re-send and the resolve of a note with a key end in depois, which may itself start a
 * re-send. That re-send passes on an empty callback, so the chain stops after one round.
 */
#include "fiscaldocs/nfe/OperacoesNFe.h"

#include "fiscaldocs/gateway/ClienteEdoc.h"
#include "fiscaldocs/gateway/RetornoManager.h"
#include "fiscaldocs/gateway/RotinasEdoc.h"
#include "fiscaldocs/nfe/CancelamentoNFe.h"
#include "fiscaldocs/nfe/EmissaoNFe.h"
#include "fiscaldocs/nfe/SituacaoNFe.h"

namespace {

QList<QPair<QString, QString>> ConsultaDoLote(const QString &lote)
{
    return {{QStringLiteral("Campos"), QString::fromLatin1(CamposConsultaLoteNFe)},
            {QStringLiteral("Visao"), QStringLiteral("TspdNFe")},
            {QStringLiteral("Filtro"), QStringLiteral("lote=") + lote}};
}

} // namespace

// The lifecycle is built from log_ and tipo_, so both must stay declared before ciclo_ in the
// class. By then the parameter has been moved from, which is why the member is passed.
OperacoesNFe::OperacoesNFe(ClienteEdoc &cliente, std::function<void(const QString &, int)> log)
    : log_(std::move(log))
    , ciclo_(cliente, tipo_, log_)
{
}

// The notes come by value because prepara fills the key and the TX2 block in this copy, which the
// post and the follow-up then read.
QList<DesfechoCicloEdoc> OperacoesNFe::enviaLote(QList<NotaLote> notas, const Prepara &prepara, const Prepara &reenvio)
{
    log_(QStringLiteral("Montando lote de envio NFe..."), CorLogPasso);
    const QString lote = gerarNumeroLote();
    QStringList texto = CabecalhoLoteNFe(lote);
    QList<DesfechoCicloEdoc> desfechos;
    {
        // A batch that stops before it is posted gives them back to editing.
        LoteEdocReservado reservadas(ReservaEnvioNFe);
        for (NotaLote &nota : notas) {
            // Taken before its text is built: a note that is refused, or that fails in prepara,
            // throws out of the loop and nothing of the batch is posted.
            reservadas.reservar(nota.id, nota.documento());
            prepara(nota);
            texto << nota.tx2;
            log_(nota.documento() + QStringLiteral(" adicionado ao lote."), CorLogPasso);
        }
        log_(QStringLiteral("Enviando Lote...aguardando retorno da SEFAZ"), CorLogPasso);
        // Told before the post, not after it: once the post has begun an error no longer proves
        // that the gateway lacks the batch, and notes put back to D could go out twice.
        reservadas.enviados();
        desfechos = enviaTexto(notas, texto, lote);
    }
    // Outcomes are matched to notes by position, so the lifecycle must return one per note in the
    // order sent. Each is passed by reference, since a re-send replaces it.
    for (qsizetype i = 0; i < notas.size(); ++i)
        depois(desfechos[i], notas.at(i), reenvio);
    return desfechos;
}

// Takes no reservation, as the note is already in P; prepara builds its text again under a new lot
// number.
DesfechoCicloEdoc OperacoesNFe::reenviaIgnorandoModo(NotaLote nota, const Prepara &prepara)
{
    log_(QStringLiteral("Envio NFe..."), CorLogPasso);
    const QString lote = gerarNumeroLote();
    QStringList texto = CabecalhoLoteNFe(lote);
    prepara(nota);
    texto << nota.tx2 << QStringLiteral("ignorarmodo=true");
    log_(QStringLiteral("Enviando NFe...aguardando retorno da SEFAZ"), CorLogPasso);
    DesfechoCicloEdoc desfecho = enviaTexto({nota}, texto, lote).value(0);
    depois(desfecho, nota, {});
    return desfecho;
}

QList<DesfechoCicloEdoc> OperacoesNFe::enviaTexto(const QList<NotaLote> &notas, QStringList texto, const QString &lote)
{
    QList<CicloEdoc::DocumentoEnvio> documentos;
    // The request uses the note's key, so prepara must have run before this point.
    for (const NotaLote &n : notas)
        documentos << CicloEdoc::DocumentoEnvio{n.id, n.documento(), PedidoDaNota(n.chave)};
    log_(QStringLiteral("Processando retorno..."), CorLogPasso);
    return ciclo_.envia(documentos, texto, ConsultaDoLote(lote));
}

// A blank key, spaces included, ends here with a plain return to D and an outcome whose gateway
// reading is empty; depois is not called.
DesfechoCicloEdoc OperacoesNFe::resolve(NotaLote nota, const Prepara &reenvio)
{
    if (nota.chave.trimmed().isEmpty()) {
        // Never sent: nothing at the gateway to ask.
        log_(QStringLiteral("Resolvendo NFe..."), CorLogPasso);
        setarSituacaoNFeDigitacao(nota.id);
        log_(QStringLiteral("NFe Resolvida!!"), CorLogPasso);
        return {QStringLiteral("D"), {}, {}};
    }
    log_(QStringLiteral("Consultando NFe ..."), CorLogPasso);
    DesfechoCicloEdoc desfecho = ciclo_.resolve(nota.id, nota.documento(), PedidoDaNota(nota.chave));
    log_(QStringLiteral("Processando retorno..."), CorLogPasso);
    depois(desfecho, nota, reenvio);
    return desfecho;
}

DesfechoCicloEdoc OperacoesNFe::descarta(const NotaLote &nota)
{
    return ciclo_.descarta(nota.id, nota.documento(), PedidoDaNota(nota.chave));
}

DesfechoCicloEdoc OperacoesNFe::cancela(const NotaLote &nota, const QList<QPair<QString, QString>> &campos,
                                        const CancelamentoEdoc &cancelamento)
{
    return ciclo_.cancela(nota.id, nota.documento(), PedidoDaNota(nota.chave), campos, cancelamento);
}

void OperacoesNFe::depois(DesfechoCicloEdoc &desfecho, const NotaLote &nota, const Prepara &reenvio)
{
    // Works on a copy, so the id and number filled in for the log line do not alter the outcome's
    // own reading.
    TRetornoManager retorno = desfecho.leitura.retorno;
    retorno.id_documento = nota.id;
    if (retorno.numero_documento.trimmed().isEmpty())
        retorno.numero_documento = nota.numero;
    const bool daNota = desfecho.leitura.eh(ClasseResposta::Aceito) || desfecho.leitura.eh(ClasseResposta::Recusado)
                        || desfecho.leitura.eh(ClasseResposta::Pendente);
    // The gateway's not-found that reopened the note, told.
    if (desfecho.situacao == QLatin1String("D") && desfecho.leitura.eh(ClasseResposta::NaoMantido))
        log_(desfecho.leitura.motivo, CorLogFalha);
    if (desfecho.situacao == QLatin1String("P")) {
        // A failed carrier rule is only logged: if it left this method, the later notes of the
        // batch loop would lose their follow-up.
        try {
            validarRegraTransportadora(nota.id);
        } catch (const std::exception &e) {
            log_(QString::fromUtf8(e.what()), CorLogFalha);
        }
    }
    if (daNota && !retorno.situacao.isEmpty()) {
        // The line shows the situation the lifecycle settled on, which may differ from the one in
        // the reply.
        retorno.situacao = desfecho.situacao;
        const LinhaLogEdoc linha = LinhaDoRetorno(retorno, QStringLiteral("NFe"));
        log_(linha.texto, linha.cor);
    }
    // An EPEC note still pending at the gateway: sent again outside the
    // mode, but only once the gateway forgot its copy.
    if (!reenvio || desfecho.situacao != QLatin1String("P") || !retorno.EPEC || !desfecho.leitura.eh(ClasseResposta::Pendente))
        return;
    const LeituraEdoc descarte = ciclo_.confirma(QStringLiteral("descarta"), tipo_.formularioDoDocumento(PedidoDaNota(nota.chave)));
    // Not-found counts as well as accepted, since either way no copy is left to clash with the
    // re-send. With any other answer the note stays as it is and the outcome is unchanged.
    if (!descarte.eh(ClasseResposta::Aceito) && !descarte.eh(ClasseResposta::NaoMantido)) {
        log_(CicloEdoc::TextoEmProcessamento(nota.documento(), QStringLiteral("o Manager e-Doc não descartou a NFe em EPEC para o "
                                                                              "reenvio (")
                                                                   + NomeDaClasse(descarte.classe) + QStringLiteral(": ")
                                                                   + descarte.motivo + u')'),
             CorLogFalha);
        return;
    }
    // The caller sees only the re-send's outcome; the pending one is overwritten.
    desfecho = reenviaIgnorandoModo(nota, reenvio);
}
