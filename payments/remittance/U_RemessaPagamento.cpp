#include "payments/remittance/U_RemessaPagamento.h"

#include "payments/remittance/U_VerificaArquivoRemessa.h"
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <unistd.h>

BaseRemessa::~BaseRemessa() = default;
TelaRemessa::~TelaRemessa() = default;

namespace {

const QString Quebra = u"\r"_qs;

bool ehTitulo(const RegistroDados &item)
{
    return item.texto(u"TIPO"_qs) == u"D"_qs;
}

// The folder as the parameters keep it, with its closing separator.
QString Pasta(const QString &diretorio)
{
    QString pasta = diretorio.trimmed();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(QDir::separator()))
        pasta += u'/';
    return pasta;
}


// The existing-file warning and the dialog for another name; a cancelled
// dialog ends the run.
void OutroNome(const PedidoRemessa &p, ResultadoRemessa &r)
{
    p.tela.aviso(u"O arquivo "_qs + r.arquivo + u" já existe no diretório! Por favor, digite outro nome!"_qs);
    const QString escolhido = p.tela.outroNome(r.arquivo);
    if (escolhido.isEmpty())
        throw Abort();
    r.arquivo = escolhido;
    r.nomeArquivo = QFileInfo(escolhido).completeBaseName();
}

// A temporary file of the run's own beside the final name, created
// exclusively: no other run can take its name.
QString TemporarioExclusivo(const QString &arquivo, QStringList &falhas)
{
    const QFileInfo final(arquivo);
    QTemporaryFile temporario(final.absolutePath() + u"/."_qs + final.fileName() + u".XXXXXX.tmp"_qs);
    temporario.setAutoRemove(false);
    if (!temporario.open()) {
        falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + u"Não foi possível criar o arquivo "_qs
                      + arquivo + u": "_qs + temporario.errorString();
        return {};
    }
    return temporario.fileName();
}

// The layout's records into the temporary file; an error names the final file.
void Grava(const PedidoRemessa &p, const RegistroDados &parametro, const QString &temporario, ResultadoRemessa &r)
{
    try {
        TextFileWriter escritor(temporario, u"Windows-1252"_qs, r.arquivo);
        const DadosRemessa dados{p.pagamento, parametro, p.itens, p.agora};
        p.leiaute.escreve(dados, [&](const QString &linha) { escritor.writeLine(linha); }, r.contadores);
        escritor.close();
    } catch (const Exception &e) {
        r.falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + e.message();
    }
}

// The file check on the run's own file, and every payment of the batch in it.
void Confere(const PedidoRemessa &p, const QString &temporario, int quantidadeItens, ResultadoRemessa &r)
{
    try {
        const int banco = p.pagamento.inteiro(u"CODIGO_BANCO"_qs);
        r.falhas << VerificaArquivoRemessa(temporario, banco, p.leiaute.leiauteVerificado(p.pagamento), r.contadores);
    } catch (const Exception &e) {
        r.falhas << e.message();
    }
    if (r.falhas.isEmpty() && r.contadores.itensEscritos != quantidadeItens)
        r.falhas << u"O arquivo contém %1 dos %2 pagamentos do lote!"_qs.arg(r.contadores.itensEscritos).arg(quantidadeItens)
                        + Quebra + u"Tente gerá-lo novamente!"_qs;
}

// The checked file takes its final name only when no file holds it: a hard
// link never replaces a file (where the folder takes none, the name is
// created exclusively and the bytes copied). 0, or the system's error
// (EEXIST: a file holds the name).
int TomaNomeFinal(const QString &temporario, const QString &arquivo)
{
    const QByteArray origem = QFile::encodeName(temporario);
    const QByteArray destino = QFile::encodeName(arquivo);
    if (::link(origem.constData(), destino.constData()) == 0)
        return 0;
    const int erro = errno;
    if (erro != EXDEV && erro != EPERM && erro != ENOTSUP)
        return erro;
    QFile final(arquivo);
    if (!final.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QFileInfo::exists(arquivo) ? EEXIST : EIO;
    QFile conteudo(temporario);
    const bool copiado = conteudo.open(QIODevice::ReadOnly) && final.write(conteudo.readAll()) == conteudo.size() &&
                         final.flush();
    final.close();
    if (!copiado) {
        QFile::remove(arquivo);
        return EIO;
    }
    return 0;
}

} // namespace

QString NomeArquivoRemessa(DateTime hoje, int numeroRemessa)
{
    return u"PG%1%2%3"_qs.arg(hoje.day(), 2, 10, QChar(u'0'))
        .arg(hoje.month(), 2, 10, QChar(u'0'))
        .arg(numeroRemessa, 2, 10, QChar(u'0'));
}

ConsultaValidacao ConsultaParaValidacao(const PedidoRemessa &p, const std::vector<RegistroDados> &itens)
{
    QStringList titulos, fornecedores;
    for (const RegistroDados &item : itens) {
        if (!ehTitulo(item))
            continue;
        titulos << item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs);
        fornecedores << item.texto(u"CODIGO_FORNECEDOR"_qs);
    }
    titulos.removeDuplicates();
    fornecedores.removeDuplicates();
    ConsultaValidacao c;
    if (!titulos.isEmpty())
        c.titulosLiquidados = p.base.titulosLiquidados(titulos);
    if (p.leiaute.validaDocumentos() && !fornecedores.isEmpty()) {
        c.validarCnpjCpf = p.base.validarCnpjCpf();
        if (c.validarCnpjCpf == 1)
            c.tiposPessoa = p.base.tiposPessoa(fornecedores);
    }
    return c;
}

QStringList ValidaItemRemessa(const PedidoRemessa &pedido, const ConsultaValidacao &consulta, const RegistroDados &item)
{
    QStringList achados;
    if (ehTitulo(item)) {
        if (consulta.titulosLiquidados.contains(item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs)))
            achados << u"Título já está liquidado!"_qs;
        if (pedido.leiaute.validaDocumentos() && consulta.validarCnpjCpf == 1) {
            const QString tipo = consulta.tiposPessoa.value(item.texto(u"CODIGO_FORNECEDOR"_qs));
            const QString documento = item.texto(u"CGC_FORNECEDOR"_qs);
            if (tipo == u"F"_qs) {
                if (!pedido.cpfValido(documento))
                    achados << u"CPF "_qs + documento + u" está inválido!"_qs;
            } else if (!pedido.cnpjValido(documento)) {
                achados << u"CNPJ "_qs + documento + u" está inválido!"_qs;
            }
        }
    }
    achados << pedido.leiaute.validaItem(item, pedido.parametro ? *pedido.parametro : RegistroDados());
    achados << pedido.leiaute.validaValores(item, pedido.pagamento.data(u"DATA_PAGAMENTO"_qs), pedido.agora);
    if (item.texto(u"MODALIDADE_PAGAMENTO"_qs).trimmed().isEmpty())
        achados << u"Modalidade de pagamento inválida ou não preenchida!"_qs;
    achados << AchadosDigitosArrecadacao(item);
    return achados;
}

ResultadoRemessa GeraPagamentoEletronico(const PedidoRemessa &p)
{
    ResultadoRemessa r;
    const std::vector<RegistroDados> itens = p.itens.itens();
    r.contadores.ValorTotalPagamento = p.leiaute.valorTotalPagamento(itens);

    // Validation: every finding of every item, kept under the run's own key.
    const qint64 execucao = p.base.novaExecucao();
    const ConsultaValidacao consulta = ConsultaParaValidacao(p, itens);
    for (const RegistroDados &item : itens) {
        const QString titulo = item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs);
        const QString fornecedor = item.texto(u"CODIGO_FORNECEDOR"_qs);
        for (const QString &achado : ValidaItemRemessa(p, consulta, item))
            p.base.gravaLog(execucao, achado, titulo.isEmpty() ? u"0"_qs : titulo, fornecedor);
    }
    const std::vector<RegistroDados> log = p.base.logDaExecucao(execucao);
    if (!log.empty()) {
        r.ErroRemessa = 1;
        try {
            p.tela.mostraLog(log, p.pagamento);
        } catch (const Abort &) {
        } catch (const Exception &) {
        }
        p.tela.informa(u"Envio do arquivo cancelado !"_qs);
        throw Abort();
    }
    if (itens.empty() && !p.leiaute.geraArquivoSemItens())
        return r;

    if (!p.parametro || p.parametro->texto(u"DIRETORIO_ARQUIVO_REMESSA"_qs).trimmed().isEmpty()) {
        p.tela.erro(u"É necessário parametrizar o diretório do arquivo de remessa!"_qs);
        throw Abort();
    }
    const RegistroDados &parametro = *p.parametro;

    const DateTime dataPagamento = p.pagamento.data(u"DATA_PAGAMENTO"_qs);
    const QString pasta = Pasta(parametro.texto(u"DIRETORIO_ARQUIVO_REMESSA"_qs));
    QString temporario;
    bool gravado = false; // the final file exists and is the run's
    try {
        p.base.comNumeracaoExclusiva(dataPagamento, [&] {
            // The file's name: today's day and month, the batch date's number.
            r.nomeArquivo = NomeArquivoRemessa(p.agora, p.base.numeroRemessa(dataPagamento));
            r.arquivo = pasta + r.nomeArquivo + p.leiaute.extensao();
            while (QFileInfo::exists(r.arquivo))
                OutroNome(p, r);

            temporario = TemporarioExclusivo(r.arquivo, r.falhas);
            if (r.falhas.isEmpty())
                Grava(p, parametro, temporario, r);
            if (r.falhas.isEmpty())
                Confere(p, temporario, int(itens.size()), r);
            while (r.falhas.isEmpty() && !gravado) {
                const int erro = TomaNomeFinal(temporario, r.arquivo);
                if (erro == 0)
                    gravado = true;
                else if (erro == EEXIST)
                    OutroNome(p, r); // a file took the name meanwhile
                else
                    r.falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + u"O arquivo "_qs + r.arquivo
                                    + u" não pôde ser criado: "_qs + QString::fromLocal8Bit(std::strerror(erro));
            }
            if (!temporario.isEmpty())
                QFile::remove(temporario);
            if (!r.falhas.isEmpty())
                return; // nothing stored: the batch stays as it was
            p.base.marcaEnviado(p.pagamento.texto(u"SEQUENCIAL_PAGAMENTO"_qs),
                                p.pagamento.texto(u"SEQUENCIAL_CONTA_CORRENTE"_qs), r.nomeArquivo);
        });
    } catch (...) {
        if (!temporario.isEmpty())
            QFile::remove(temporario);
        if (gravado)
            QFile::remove(r.arquivo);
        throw;
    }
    if (!r.falhas.isEmpty()) {
        r.ErroRemessa = 1;
        for (const QString &falha : r.falhas)
            p.tela.informa(falha);
        return r;
    }
    r.enviado = true;
    p.tela.informa(p.leiaute.mensagemArquivoGerado(r.arquivo));
    return r;
}
