#pragma once

#include <QString>
#include <QStringList>

// The records of the fiscal document manager that the gateway client fills
// and reads. Texts as the gateway gives them; the situation is one letter
// (D editing, P processing, A authorised, C cancelled, G denied, E closed).

// One gateway result for one document.
struct TRetornoManager {
    double id_documento = 0;
    QString protocolo;
    QString chaveAcesso;
    QString digitoChaveAcesso;
    QString formaEmissao;
    QString modeloDocumento;
    QString codigoRetorno;
    QString descricaoRetorno;
    QString situacao;
    QString descricaoSituacao;
    QString eMailEnviado;
    QString destinatariosEmail;
    QString descricaoFormaEmissao;
    QString dataCancelamento;
    QString dataAutorizacao;
    QString numero_documento;
    QString serie_documento;
    QString protocoloCancelamento;
    QString xmlDestinatario;
    QString dataEncerramento;
    QString protocoloEncerramento;
    QString retorno_completo;
    // The integration id and the issuer's CNPJ, when the consult asked for
    // them (an NFS-e's line is matched by them).
    QString idIntegracao;
    QString cnpj;
    bool EPEC = false;
};

// The emission form chosen in the manager (1 Normal, 4 EPEC, 5 FS-DA,
// 6 SVC-AN, 7 SVC-RS).
struct TFormaEmissao {
    short codigo = 1;
    QString descricao;
    QString MotivoContingencia;
};

// One NF-e (or NFS-e) while its TX2 text is built and sent.
struct TNFe {
    int id_nota = 0;
    QStringList NFe; // the TX2 lines
    QString chave_acesso;
    QString descricaoFormaEmissao;
    QString situacao;
    QString descricao_situacao;
};

// One CT-e while its TX2 text is built and sent.
struct TCTe {
    int id_cte = 0;
    QStringList CTe; // the TX2 lines
    QString chave_acesso;
    QString descricaoFormaEmissao;
    QString situacao;
    QString descricao_situacao;
};

// One MDF-e while its TX2 text is built and sent. One record serves a whole
// batch: its key is the one of the MDF-e written last.
struct TMDFe {
    int id_mdfe = 0;
    QStringList MDFe; // the TX2 lines
    QString chave_acesso;
    QString descricaoFormaEmissao;
    QString situacao;
    QString descricao_situacao;
    QString retorno_completo;
};

// The tab of the manager that is showing: it decides how a reply line is
// read (the MDF-e closing fields, the XML's closing tag, the NFS-e texts)
// and which kind a consult by key asks for.
enum class AbaEdoc { NFe, NFCe, CTe, Viagem, MDFe, NFSe };
